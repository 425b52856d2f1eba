#include "stages/common/plan_in_use.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

using tvr::plan_in_use::Change;

// A run of the program folder holds it locked and names its plan in
// "Tvr_np" as the stages read it ("$" and the name up to a blank); the
// plan file is judged by its own name in that folder, ignoring case.
TEST(PlanInUse, ARunUsesThePlanThatItsProgramFolderNames) {
    tvr::testing::TempFolder dir;
    const std::string plan = dir.write("Prog/enqx.pl", "plan");
    dir.write("Ailleurs/enqx.pl", "plan");
    struct Case {
        const char* np;  // nullptr: no "Tvr_np"
        bool locked;
        const char* file;
        bool used;
    };
    const Case cases[] = {
        {"$enqx.pl\r\n", true, "Prog/enqx.pl", true},
        {"$ENQX.PL\r\n", true, "Prog/enqx.pl", true},
        {"$enqx.pl\r\n", true, "Prog/Enqx.pl", true},
        {"$enqx.pl suite\r\n", true, "Prog/enqx.pl", true},
        {"enqx.pl", true, "Prog/enqx.pl", true},
        {"$enqy.pl\r\n", true, "Prog/enqx.pl", false},
        {"$enqx.pl\r\n", false, "Prog/enqx.pl", false},
        {"$enqx.pl\r\n", true, "Ailleurs/enqx.pl", false},
        {"$\r\n", true, "Prog/enqx.pl", false},
        {nullptr, true, "Prog/enqx.pl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.np ? c.np : "(none)") + (c.locked ? " locked " : " free ") + c.file);
        std::filesystem::remove(dir.path("Prog/Tvr_np"));
        if (c.np) dir.write("Prog/Tvr_np", c.np);
        const int run = ::open(dir.path("Prog").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(run, 0);
        if (c.locked) {
            ASSERT_EQ(::flock(run, LOCK_EX), 0);
        }
        EXPECT_EQ(tvr::plan_in_use::usedByRun(dir.path(c.file)), c.used);
        EXPECT_EQ(tvr::plan_in_use::refused(dir.path(c.file), Change::Save).has_value(), c.used);
        ::close(run);
    }
    EXPECT_FALSE(tvr::plan_in_use::usedByRun(""));
    EXPECT_FALSE(tvr::plan_in_use::refused(plan, Change::Replace));
}

TEST(PlanInUse, TheRefusalNamesThePlanAndWhatIsRefused) {
    const std::string debut = "Une analyse en cours utilise le plan enqx.pl : ";
    EXPECT_EQ(tvr::plan_in_use::refusal("/p/Prog/enqx.pl", Change::Save),
              debut + "ses modifications ne peuvent pas être enregistrées avant la fin de cette analyse, qui les "
                      "remplacerait par le plan tel qu'elle l'a lu. Enregistrez-les quand elle sera finie.");
    EXPECT_EQ(tvr::plan_in_use::refusal("/p/Prog/enqx.pl", Change::Delete),
              debut + "il ne peut pas être supprimé avant la fin de cette analyse.");
    EXPECT_EQ(tvr::plan_in_use::refusal("/p/Prog/enqx.pl", Change::Replace),
              debut + "il ne peut pas être remplacé avant la fin de cette analyse, qui le remettrait tel qu'elle "
                      "l'a lu. Choisissez un autre nom, ou attendez qu'elle soit finie.");
}

}  // namespace
