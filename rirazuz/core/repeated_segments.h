// The repeated segments of a treatment: those of each class from
// "D2_SR." + identifier and those of the whole text from "D2_SR", with the
// absolute count of each segment (its own count plus the counts of the
// longer segments that contain it) and the sorts of the view.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rirazuz {

struct SegmentRepete {
    std::string segmentTexte;   // the words, one blank before each and one after the last (Windows-1252)
    int classe = 0;             // per-class file only; 0 = units of no class
    std::string effectifTexte;  // the count the stage wrote, digits only
    long long effectifAbsolu = 0;
};

// nullopt when the file cannot be read. A line that does not read as the
// stage writes it (its fields not numbers, its words not as many as its
// first field says, a control byte, a class out of the file's order) and a
// segment met twice (on a line shorter than the stage's width, where no
// other segment can read alike) are left out. The first fault of the file itself (a
// count out of the decreasing order too), in a few French words ("ligne
// 12 : segment en double"), goes into `defaut` when given; empty when none.
std::optional<std::vector<SegmentRepete>> lireSegmentsClasses(const std::string& chemin,
                                                              std::string* defaut = nullptr);
std::optional<std::vector<SegmentRepete>> lireSegmentsTexte(const std::string& chemin, std::string* defaut = nullptr);

// What the two files tell of each other and of the treatment, in a few
// French words (empty when nothing is wrong). The per-class file holds
// segments for each class in `classes` (the classes the profiles describe:
// a class of the run has repeated segments), so a file cut at a line end
// lacks its last classes. The whole text's file holds every segment of the
// classes with at least the sum of their counts (its lowest counts are
// its last lines).
std::string defautSegmentsClasses(const std::vector<SegmentRepete>& parClasse, const std::vector<int>& classes);
struct DefautSegmentsTexte {
    std::string quoi;
    // Whether the figures cannot tell which file is wrong: a segment of the
    // classes more frequent there than in the whole text, or missing from
    // it while more frequent than a segment it holds. Otherwise the whole
    // text's file lacks lines.
    bool lesDeux = false;
};
DefautSegmentsTexte defautSegmentsTexte(const std::vector<SegmentRepete>& parClasse,
                                        const std::vector<SegmentRepete>& texte);

// The absolute counts: for each segment s, the sum over the segments r of
// the same class (s included; every class the same for the whole text) of
// r's count times the number of places where s occurs in r.
void compterAbsolus(std::vector<SegmentRepete>& segments);

// One row of the view: the count shown, the segment, the stage's count.
struct LigneSegment {
    std::string effectif;
    std::string segment;
    std::string effectifTexte;
};
// The rows of a class (`classe` >= 0), or of every segment (classe -1).
std::vector<LigneSegment> lignesSegments(const std::vector<SegmentRepete>& segments, int classe, bool absolu);

// The order of the exchange sorts (exchange_sort.h), ties as they leave
// them: on the integer count (a row without a count keeps its place) and on
// the segment's bytes.
void trierParEffectif(std::vector<LigneSegment>& lignes, bool decroissant);
void trierParSegment(std::vector<LigneSegment>& lignes, bool decroissant);

}  // namespace rirazuz
