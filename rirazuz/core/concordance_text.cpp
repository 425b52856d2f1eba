/*
 * Stores styled text as one growing byte buffer with two side indexes, the offset of each line
 * start and the offset of each style change. Both append overloads lead to appendBytes, which
 * extends the buffer and the indexes together, so their offsets always refer to the same bytes. A
 * flag carries a closing carriage return from one append to the next. Readers then find a line or
 * a run by binary search, without scanning the text. The buffer starts on the heap and, on Linux,
 * moves to an anonymous mapping once it is large.
 */
#include "concordance_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rirazuz {

namespace {

#ifdef __linux__
// A text from this size on gets its own mapping.
constexpr std::size_t kMappage = std::size_t{4} << 20;
// The pages of 2 MB the system gives on request, and how far ahead of the
// writing the pages are made at once.
constexpr std::size_t kGrandePage = std::size_t{2} << 20;
constexpr std::size_t kAvance = std::size_t{8} << 20;

std::size_t arrondi(std::size_t n, std::size_t pas) { return (n + pas - 1) / pas * pas; }
#endif

}  // namespace

ConcordanceText::Bytes::Bytes(const Bytes& other) { append(other.view()); }

ConcordanceText::Bytes& ConcordanceText::Bytes::operator=(const Bytes& other) {
    // Without this test, assigning a buffer to itself would clear it and then copy nothing back.
    // Clearing keeps the capacity, so the existing block is reused when it is big enough.
    if (this != &other) {
        clear();
        append(other.view());
    }
    return *this;
}

// The source is left null, empty and unmapped, so its destructor has nothing to free.
ConcordanceText::Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      faites_(std::exchange(other.faites_, 0)),
      mappe_(std::exchange(other.mappe_, false)) {}

ConcordanceText::Bytes& ConcordanceText::Bytes::operator=(Bytes&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        faites_ = std::exchange(other.faites_, 0);
        mappe_ = std::exchange(other.mappe_, false);
    }
    return *this;
}

ConcordanceText::Bytes::~Bytes() { release(); }

// Resets the pointer alone: size and capacity are stale afterwards, so a caller that keeps the
// object must set them, as move assignment does. The mapping is undone with capacity_, which must
// therefore stay its exact length.
void ConcordanceText::Bytes::release() noexcept {
#ifdef __linux__
    if (mappe_) {
        munmap(data_, capacity_);
        data_ = nullptr;
        return;
    }
#endif
    std::free(data_);
    data_ = nullptr;
}

void ConcordanceText::Bytes::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
#ifdef __linux__
    // A long text (a class concordance of hundreds of megabytes) lives in a
    // mapping of its own that grows in place or moves without a copy, in
    // pages of 2 MB made ahead of the writing: a fault per 4 kB page written
    // costs more than the text's making on some systems.
    if (capacity >= kMappage) {
        // Once mapped, capacity_ is at least 4 MB, so any later growth comes through this branch
        // and realloc never receives a mapped address.
        capacity = arrondi(capacity, kGrandePage);
        void* p = MAP_FAILED;
        if (mappe_) {
            // The pages keep their contents when they move, so faites_ stays valid here; a new
            // mapping starts again from 0.
            p = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        } else {
            p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                if (size_ > 0) std::memcpy(p, data_, size_);
                std::free(data_);
                faites_ = 0;
            }
        }
        // On failure the old block and its fields are still intact, as they are after a failed
        // realloc below.
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        capacity_ = capacity;
        mappe_ = true;
        madvise(data_, capacity_, MADV_HUGEPAGE);
        return;
    }
#endif
    void* p = std::realloc(data_, capacity);
    if (!p) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
}

void ConcordanceText::Bytes::append(std::string_view bytes) {
    if (bytes.empty()) return;
    // Growth more than doubles, which keeps the number of moves small: from nothing, small appends
    // give capacities of 4096, 12288, then 28672. The bytes must not point into this buffer, since
    // growing may move or free it.
    if (capacity_ - size_ < bytes.size()) reserve(std::max(size_ + bytes.size(), 2 * capacity_ + 4096));
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (mappe_ && size_ + bytes.size() > faites_) {
        // Where the system cannot make them ahead, the pages come as they
        // are written.
        const std::size_t jusqua = std::min(capacity_, arrondi(size_ + bytes.size(), kGrandePage) + kAvance);
        madvise(data_ + faites_, jusqua - faites_, MADV_POPULATE_WRITE);
        faites_ = jusqua;
    }
#endif
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

ConcordanceText::ConcordanceText() { clear(); }

void ConcordanceText::clear() {
    text_.clear();
    // The first line starts at 0 even in an empty text; lineOf counts on that entry when it
    // subtracts one.
    lineStarts_.assign(1, 0);
    runs_.clear();
    afterCarriageReturn_ = false;
}

// Packs a style into one byte so that runs compare cheaply: colour in the low two bits, bold as 4,
// underline as 8. Colour 2 in bold gives 6. Colour values must stay within 0 to 3, or they would
// spill into the bold bit.
std::uint8_t ConcordanceText::code(Couleur couleur, bool gras, bool souligne) {
    return static_cast<std::uint8_t>(static_cast<int>(couleur) | (gras ? 4 : 0) | (souligne ? 8 : 0));
}

Segment ConcordanceText::style(std::uint8_t c) {
    Segment s;
    s.couleur = static_cast<Couleur>(c & 3);
    s.gras = (c & 4) != 0;
    s.souligne = (c & 8) != 0;
    return s;
}

void ConcordanceText::append(std::string_view texte, Couleur couleur, bool gras, bool souligne) {
    if (texte.empty()) return;
    const std::uint8_t s = code(couleur, gras, souligne);
    // A carriage return ends a line as a line feed does, and the two
    // together end one line: the pane's text keeps a line feed alone.
    if (texte.find('\r') == std::string_view::npos) {
        appendBytes(texte, s);
        return;
    }
    std::string propre;
    propre.reserve(texte.size());
    bool retour = afterCarriageReturn_;
    for (const char c : texte) {
        if (c == '\n' && retour) {
            retour = false;
            continue;
        }
        retour = c == '\r';
        propre += retour ? '\n' : c;
    }
    // The loop has already dealt with the pending return. Left set, the flag would make
    // appendBytes drop a leading line feed that stands for a new carriage return, as when "\r"
    // follows "\r".
    afterCarriageReturn_ = false;
    appendBytes(propre, s);
    afterCarriageReturn_ = retour;
}

void ConcordanceText::appendBytes(std::string_view texte, std::uint8_t s) {
    if (texte.empty()) return;
    if (afterCarriageReturn_ && texte.front() == '\n') {
        texte.remove_prefix(1);
        if (texte.empty()) return;
    }
    afterCarriageReturn_ = false;
    const std::size_t debut = text_.size();
    // Text in the style of the last run just lengthens it, since a run has no stored end: it stops
    // where the next one starts.
    if (runs_.empty() || runs_.back().style != s) runs_.push_back(Run{debut, s});
    text_.append(texte);
    const char* p = texte.data();
    const char* fin = p + texte.size();
    while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(fin - p))) {
        const char* q = static_cast<const char*>(nl);
        // A line starts just after its line feed: "ab\ncd" appended at offset 10 records 13.
        lineStarts_.push_back(debut + static_cast<std::size_t>(q - texte.data()) + 1);
        p = q + 1;
    }
}

void ConcordanceText::append(const TexteStyle& texte) {
    for (const Segment& s : texte.segments) append(s.texte, s.couleur, s.gras, s.souligne);
}

std::size_t ConcordanceText::lineEnd(std::size_t line) const {
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : text_.size();
}

std::string_view ConcordanceText::line(std::size_t l) const {
    return text_.view().substr(lineStarts_[l], lineEnd(l) - lineStarts_[l]);
}

std::size_t ConcordanceText::lineOf(std::size_t position) const {
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
}

void ConcordanceText::forEachRun(std::size_t from, std::size_t to,
                                 const std::function<void(std::string_view, const Segment&)>& f) const {
    to = std::min(to, text_.size());
    if (from >= to || runs_.empty()) return;
    auto it = std::upper_bound(runs_.begin(), runs_.end(), from,
                               [](std::size_t p, const Run& r) { return p < r.start; });
    // The search finds the first run starting after `from`; the one before it holds `from`. With
    // runs at 0, 5 and 9, the span [6, 10) steps back to 5 and yields [6, 9) then [9, 10).
    if (it != runs_.begin()) --it;
    for (; it != runs_.end() && it->start < to; ++it) {
        const std::size_t finRun = it + 1 != runs_.end() ? (it + 1)->start : text_.size();
        const std::size_t a = std::max(from, it->start);
        const std::size_t b = std::min(to, finRun);
        if (a < b) f(text_.view().substr(a, b - a), style(it->style));
    }
}

TexteStyle ConcordanceText::slice(std::size_t from, std::size_t to) const {
    TexteStyle t;
    forEachRun(from, to, [&t](std::string_view s, const Segment& st) { t.ajouter(s, st.couleur, st.gras, st.souligne); });
    return t;
}

}  // namespace rirazuz
