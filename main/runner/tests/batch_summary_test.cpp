// The summary that the headless run prints: Tvr_Fin's "resume" as a reader
// reads it.
#include "main/runner/batch_summary.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchSummary, WholeLinesWithoutTheRecordsOfHandedValues) {
    // The end of a real "resume": lines padded to 69 columns, a record of
    // a handed value cut at the 69th, the end mark.
    const std::string resume =
        " ----------------------------\n"
        " C1: intersection des classes                                        \n"
        " ----------------------------\n"
        " \n"
        "  351 u.c.e classées sur   712 soit  49.30 %                         \n"
        " \n"
        " Dendrogramme des classes stables (à partir de B3_rcdh1) :           \n"
        "                                                                     \n"
        "                                                                     \n"
        " Cl. 1 ( 106uce) |---------------------+                             \n"
        " Cl. 2 (  54uce) |---------------------+                             \n"
        " Valeur reprise de C1_val.121 : $C1y 351 u.c.e classees sur  712 soit\n"
        "                                                                     \n"
        " Temps d'execution :   0 h   0 mn  42 s\n"
        " Date : 18/12/26; Heure : 09:34:30\n"
        "\n"
        "$\n";
    EXPECT_EQ(runner::readableSummary(resume),
              " ----------------------------\n"
              " C1: intersection des classes\n"
              " ----------------------------\n"
              "\n"
              "  351 u.c.e classées sur   712 soit  49.30 %\n"
              "\n"
              " Dendrogramme des classes stables (à partir de B3_rcdh1) :\n"
              "\n"
              " Cl. 1 ( 106uce) |---------------------+\n"
              " Cl. 2 (  54uce) |---------------------+\n"
              "\n"
              " Temps d'execution :   0 h   0 mn  42 s\n"
              " Date : 18/12/26; Heure : 09:34:30\n");
    // A dollar that opens no key stays: "US$ 5" is the text's.
    EXPECT_EQ(runner::readableSummary(" 5 $ et US$ 5\n$\n"), " 5 $ et US$ 5\n");
    EXPECT_EQ(runner::readableSummary(""), "");
}

}  // namespace
