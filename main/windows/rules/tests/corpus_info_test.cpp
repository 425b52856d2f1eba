/*
 * Pins the exact texts shown for a corpus size and for a date, in its corpus and plan forms, and
 * the home folder read from the environment. The first two tests run tables of pure conversions;
 * the last changes HOME for the whole process and puts it back at its end.
 */
#include "main/windows/rules/corpus_info.h"
#include "main/windows/rules/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TexteTailleCorpus, BytesKiloAndMega) {
    struct Case {
        std::int64_t octets;
        const char* texte;
    };
    // The unit follows the byte count before rounding, hence 1048575 is "1024 Ko" and not "1,00
    // Mo". Kilobytes round to the nearest: 1535 / 1024 = 1.499 gives 1, 1536 / 1024 = 1.5 gives 2.
    // Megabytes round too: 2527068 / 1048576 = 2.4099998 gives 2,41, where cutting would give
    // 2,40.
    const Case cases[] = {
        {0, "0 Octets"},      {812, "812 Octets"},  {1023, "1023 Octets"},    {1024, "1 Ko"},
        {1535, "1 Ko"},       {1536, "2 Ko"},       {35 * 1024, "35 Ko"},     {1048575, "1024 Ko"},
        {1048576, "1,00 Mo"}, {2527068, "2,41 Mo"}, {104857600, "100,00 Mo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TexteTailleCorpus(c.octets), QString::fromUtf8(c.texte)) << c.octets;
}

TEST(TexteDateCorpus, FrenchDayMonthAndTime) {
    struct Case {
        QDate date;
        QTime heure;
        const char* corpus;
        const char* plan;
    };
    // Seconds are dropped, not rounded: 23:59:59 stays 23 h 59 on the same day.
    const Case cases[] = {
        {{2001, 3, 5}, {14, 5, 32}, "Lundi 5 Mars 2001  à  14 h 05", "Lundi 5 Mars 2001 à 14h05"},
        {{2001, 3, 1}, {9, 7, 0}, "Jeudi 1 Mars 2001  à  09 h 07", "Jeudi 1 Mars 2001 à 09h07"},
        {{2001, 3, 10}, {23, 59, 59}, "Samedi 10 Mars 2001  à  23 h 59", "Samedi 10 Mars 2001 à 23h59"},
        // Midnight keeps its hours and minutes.
        {{2001, 3, 5}, {0, 0, 0}, "Lundi 5 Mars 2001  à  00 h 00", "Lundi 5 Mars 2001 à 00h00"},
        {{2024, 8, 18}, {7, 30, 0}, "Dimanche 18 Août 2024  à  07 h 30", "Dimanche 18 Août 2024 à 07h30"},
        {{2023, 2, 7}, {12, 0, 0}, "Mardi 7 Février 2023  à  12 h 00", "Mardi 7 Février 2023 à 12h00"},
        {{2022, 12, 21},
         {18, 45, 0},
         "Mercredi 21 Décembre 2022  à  18 h 45",
         "Mercredi 21 Décembre 2022 à 18h45"},
    };
    for (const auto& c : cases) {
        const QDateTime quand(c.date, c.heure);
        EXPECT_EQ(TexteDateCorpus(quand), QString::fromUtf8(c.corpus));
        EXPECT_EQ(TexteDatePlan(quand), QString::fromUtf8(c.plan));
    }
}

TEST(LireBootDir, HomeWithTrailingSlash) {
    const char* avant = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string sauve = avant ? avant : "";
    setenv("HOME", "/home/lea", 1);
    EXPECT_EQ(LireBootDir(), "/home/lea/");
    setenv("HOME", "/", 1);
    EXPECT_EQ(LireBootDir(), "/");
    unsetenv("HOME");
    // Without HOME the result is empty, not "/", which would name the root folder.
    EXPECT_EQ(LireBootDir(), "");
    if (avant) setenv("HOME", sauve.c_str(), 1);
}
