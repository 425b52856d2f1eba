// The print of a corpus ("size:hash" of its bytes, the hash of the seals):
// Tvr_A1 leaves the print of the bytes it read, the runner keeps it with the
// settings of step A's results, and the programs compare it with the corpus
// as it is now to tell whether the results describe the text there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvr::corpus_print {

// "size:hash" of that many bytes of that hash.
std::string text(std::int64_t size, std::uint64_t hash);
// The print of the file's bytes; empty when it cannot be read.
std::string of(const std::string& path);
// The size that a print names.
std::optional<std::int64_t> size(std::string_view print);
// The print of the corpus that the last step A of the analysis folder
// `analysisFolder` read, as the record of its settings keeps it; empty when
// it keeps none.
std::string readByStepA(const std::string& analysisFolder);
// The name of that corpus's file, which the record keeps beside its print
// (UTF-8); empty when it keeps none (an analysis made before it did).
std::string nameReadByStepA(const std::string& analysisFolder);

// Whether a record line may hold the name: a tab or a line end in it would
// cut the line.
bool recordableName(std::string_view name);

// Whether the corpus `own` of `corpusFolder` is the file `recorded` that
// step A read, renamed: a record that names another file whose print is
// `print`, that file gone from the folder and `own` holding those bytes.
// Its results are then `own`'s, as they were the file's under its old name.
bool renamedCorpus(const std::string& corpusFolder, std::string_view recorded, std::string_view print,
                   std::string_view own);

// For an analysis whose record keeps no name: the file of `corpusFolder`,
// other than `except`, whose bytes have that print (its name), the corpus
// that step A read when it is still there as it was; empty when none is.
std::string fileWithPrint(const std::string& corpusFolder, std::string_view print, std::string_view except);

}  // namespace tvr::corpus_print
