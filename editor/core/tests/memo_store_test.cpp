// The memo files: created when missing, entries as whole lines, appends
// with a line feed, rewrites with CR LF.
#include <gtest/gtest.h>

#include "editor/core/memo_store.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace redigel {
namespace {

using Entrees = std::vector<std::string>;

TEST(MemoStore, CreatedEmptyThenEntriesAreAppendedOnce) {
    tvr::testing::TempFolder dir;
    MemoStore m(dir.path("memo_motetoil"));
    ASSERT_TRUE(m.ouvrir());
    EXPECT_EQ(dir.read("memo_motetoil"), "");
    EXPECT_TRUE(m.charger().empty());
    EXPECT_TRUE(m.ajouter("*sexe_f"));
    EXPECT_FALSE(m.ajouter("*sexe_f"));  // a duplicate
    EXPECT_TRUE(m.ajouter("*sexe"));     // a prefix is another entry
    const std::string long_(300, 'x');
    EXPECT_TRUE(m.ajouter(long_));
    EXPECT_FALSE(m.ajouter(long_));      // long entries are found again
    EXPECT_EQ(dir.read("memo_motetoil"), "*sexe_f\n*sexe\n" + long_ + "\n");
    EXPECT_EQ(m.charger(), (Entrees{"*sexe_f", "*sexe", long_}));
}

TEST(MemoStore, ReadersTakeAnyLineEndAndRewritesUseCrLf) {
    tvr::testing::TempFolder dir;
    dir.write("memo_autres", "un\r\ndeux\rtrois\n\ncinq\r\n");
    MemoStore m(dir.path("memo_autres"));
    ASSERT_TRUE(m.ouvrir());
    EXPECT_EQ(m.charger(), (Entrees{"un", "deux", "trois", "", "cinq"}));
    ASSERT_TRUE(m.reecrire({"cinq", "un"}));
    EXPECT_EQ(dir.read("memo_autres"), "cinq\r\nun\r\n");
    EXPECT_FALSE(m.ajouter("un"));
    // A failed rewrite leaves the file as it was.
    fsx::testing::fail_nth_replace(1);
    EXPECT_FALSE(m.reecrire({}));
    fsx::testing::fail_nth_replace(0);
    EXPECT_EQ(dir.read("memo_autres"), "cinq\r\nun\r\n");
}

TEST(MemoStore, AFileThatCannotBeMadeLeavesTheListInert) {
    tvr::testing::TempFolder dir;
    MemoStore m(dir.path("absent/memo_autres"));
    EXPECT_FALSE(m.ouvrir());
    EXPECT_TRUE(m.inerte());
    EXPECT_FALSE(m.ajouter("x"));
    EXPECT_TRUE(m.charger().empty());
}

}  // namespace
}  // namespace redigel
