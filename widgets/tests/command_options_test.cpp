// The command line of the windowed programs, read before Qt starts.
#include "widgets/command_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

options::Lecture lire(std::vector<const char*> args, bool arguments) {
    args.insert(args.begin(), "Programme");
    return options::lireOptions(static_cast<int>(args.size()), args.data(), arguments);
}

TEST(CommandOptions, HelpUnknownOptionsQtsOwnAndTheProgramsArguments) {
    using L = options::Lecture;
    const struct {
        std::vector<const char*> args;
        bool arguments;  // the program takes arguments of its own (the editor)
        L::Issue issue;
        const char* inconnue;
        std::vector<std::string> siens;
    } cases[] = {
        {{}, false, L::Demarrer, "", {}},
        {{"--help"}, false, L::Aide, "", {}},
        {{"-h"}, true, L::Aide, "", {}},
        // Qt's options and their values are Qt's, with one dash or two.
        {{"-style", "Fusion", "--help"}, false, L::Aide, "", {}},
        {{"-platform", "offscreen", "-reverse", "--style=Fusion", "-display", ":1"}, false, L::Demarrer, "", {}},
        {{"-qmljsdebugger=port:1"}, false, L::Demarrer, "", {}},
        // The help wins wherever it stands among the options.
        {{"--aide", "--help"}, false, L::Aide, "", {}},
        {{"--aide"}, false, L::Inconnue, "--aide", {}},
        {{"-x", "-y"}, false, L::Inconnue, "-x", {}},
        {{"Init.txt"}, false, L::Inconnue, "Init.txt", {}},
        // "-platform=offscreen" is no option of Qt's (it would take it for a
        // value-less word).
        {{"-platform=offscreen"}, false, L::Inconnue, "-platform=offscreen", {}},
        // The editor: its arguments from the first that is no option, each
        // whole, even one that Qt would take.
        {{"corpus.txt", "*"}, true, L::Demarrer, "", {"corpus.txt", "*"}},
        {{"-style", "Fusion", "R", "/a b/plan.pl", "121"}, true, L::Demarrer, "", {"R", "/a b/plan.pl", "121"}},
        {{"notes.txt", "-reverse"}, true, L::Demarrer, "", {"notes.txt", "-reverse"}},
        {{"notes.txt", "--help"}, true, L::Demarrer, "", {"notes.txt", "--help"}},
        {{"-"}, true, L::Demarrer, "", {"-"}},
        {{"./-notes.txt"}, true, L::Demarrer, "", {"./-notes.txt"}},
        {{"-notes.txt"}, true, L::Inconnue, "-notes.txt", {}},
        {{"--aide", "corpus.txt"}, true, L::Inconnue, "--aide", {"corpus.txt"}},
    };
    for (const auto& c : cases) {
        std::string nom;
        for (const char* a : c.args) nom += std::string(a) + " ";
        SCOPED_TRACE(nom);
        const L l = lire(c.args, c.arguments);
        EXPECT_EQ(l.issue, c.issue);
        EXPECT_EQ(l.inconnue, c.inconnue);
        EXPECT_EQ(l.arguments, c.siens);
    }
}

TEST(CommandOptions, TheUseGoesToTheOutputAndARefusalToTheErrors) {
    const char* const utilisation = "Utilisation : Programme [--help]\n";
    std::ostringstream sortie, erreur;
    EXPECT_EQ(options::repondre(lire({"--help"}, false), "Programme", utilisation, sortie, erreur), 0);
    EXPECT_EQ(sortie.str(), utilisation);
    EXPECT_EQ(erreur.str(), "");
    sortie.str("");
    EXPECT_EQ(options::repondre(lire({"--aide"}, false), "Programme", utilisation, sortie, erreur), 2);
    EXPECT_EQ(sortie.str(), "");
    EXPECT_EQ(erreur.str(), std::string("Programme : option inconnue « --aide »\n\n") + utilisation);
    erreur.str("");
    EXPECT_EQ(options::repondre(lire({"-style", "Fusion"}, false), "Programme", utilisation, sortie, erreur), -1);
    EXPECT_EQ(sortie.str() + erreur.str(), "");
}

}  // namespace
