// The corpus as the segmentation stage reads it, line by line: which lines
// it refuses and in which words, which lines it reads otherwise than they
// look (a typing slip that it turns into odd starred words), and which
// lines it takes into starred records. The check of the editor refuses
// exactly what this reading refuses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace redigel {

struct RemarqueLecture {
    int ligne = 0;              // 1-based line of the text
    std::size_t position = 0;   // 1-based byte offset of the character named
    std::string message;        // Windows-1252; the line is not part of it
    // The other characters of the line that the same fault names (every
    // stray "*" of a line refused for one): 1-based byte offsets.
    std::vector<std::size_t> autresPositions = {};
};

struct LectureSegmentation {
    std::vector<RemarqueLecture> refus;           // what stops the stage, in text order
    std::vector<RemarqueLecture> avertissements;  // read, but not as typed
    // Every line read into a starred record ("****" and numbered lines, and
    // the lines that go on with them), in text order: the line as typed
    // and the starred words that the analysis reads in it.
    struct Etoilee {
        int ligne = 0;                  // 1-based
        std::string texte;              // Windows-1252, without its line end
        std::vector<std::string> mots;  // each with its stars, as the stage writes them
    };
    std::vector<Etoilee> lignesEtoilees;
    // 0-based offset of the first byte of each line.
    std::vector<std::size_t> debutsDesLignes;

    // The 1-based line that holds the byte at a 1-based offset (a line feed
    // belongs to the line it ends).
    int ligneDe(std::size_t position) const;
};

// `octets`: the text as the stage reads the saved file (Windows-1252, one
// byte per character; CR LF or LF line ends). `ajoutees`: the sorted offsets
// of the bytes that ligatures added to it (a line is measured as typed).
LectureSegmentation lireCommeLaSegmentation(std::string_view octets,
                                            const std::vector<std::size_t>& ajoutees = {});

}  // namespace redigel
