#include "stages/d/d1/tables.h"

#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/seal.h"

namespace d1 {

int class_of_letter(char letter) {
    if (letter == ' ') return 0;
    const std::size_t p = kClassLetters.find(letter);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string C1Line::name() const { return std::string(io::trim_right(suffix)); }

bool C1Line::blank() const { return io::trim_right(suffix).empty(); }

C1Line read_c1_line(const tvr::ParLine& c1) {
    C1Line r;
    io::Text suffix(30);
    io::read_internal(c1.line, "(2x,i4,3x,a)", r.number, suffix);
    r.suffix = suffix.str();
    return r;
}

void require_input(std::string_view label, const std::string& path) {
    if (io::exists(path)) {
        // Judged by its seal now, not at its first read: the results that
        // the stage writes again are emptied before that, and a damaged
        // input must leave the earlier ones as they were.
        io::seal::check_before_read(fsx::resolve(path));
        return;
    }
    io::write_list(io::Console, label, "-> Fichier introuvable :", path);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    tvr::S_ARRET("### D1: Le fichier " + name + " est introuvable", tvr::names::kSharedFailed);
}

std::string class_file_name(int cls, std::string_view suffix) {
    std::string name = cls <= 26 ? "D1_UCE_" : "D1_UCE=";
    name += kClassLetters[static_cast<std::size_t>(cls - 1)];
    name += '.';
    name += suffix;
    return name;
}

namespace {

constexpr std::size_t kFormEntries = static_cast<std::size_t>(kMaxForms) + 1;
constexpr std::size_t kIntTableBytes = kFormEntries * sizeof(int);

}  // namespace

D1Tables::D1Tables()
    : form_block(2 * kIntTableBytes + kFormEntries * kFormTextLength),
      form_length(reinterpret_cast<int*>(form_block.data()), kFormEntries),
      reduced_of_form(reinterpret_cast<int*>(form_block.data() + kIntTableBytes), kFormEntries),
      form_text(reinterpret_cast<std::array<char, kFormTextLength>*>(form_block.data() + 2 * kIntTableBytes),
                kFormEntries) {
    // Fresh tables are zero: every length code is 0 until "A2_DICO" is read,
    // but form 7's, which has a text.
    form_text[7].fill(' ');
    form_text[7][0] = '/';
    form_length[7] = 1;
}

}  // namespace d1
