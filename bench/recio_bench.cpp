// Record I/O against a hand-written fixed-column reader and writer of the
// same files: 10 million numbers in "(20I5)", "(i5)" and "(i8)" records.
// The layout-driven path is meant to stay within twice the hand-written
// time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "stages/common/recio.h"

namespace {

// A multiple of 20, so the records of 20 numbers are all full; the loops that step by record rely
// on this.
constexpr std::size_t kNumbers = 10'000'000;

// Fills one vector per width on first use and then returns the same one, so writers and readers
// share their numbers. The bounds fit the field with its sign: -9999 and 99999 both take five
// characters. Any width other than 5 gets the eight-column set.
const std::vector<int>& numbers(int width) {
    static std::vector<int> v5, v8;
    std::vector<int>& v = width == 5 ? v5 : v8;
    if (v.empty()) {
        std::mt19937 gen(12345);
        std::uniform_int_distribution<int> d(width == 5 ? -9999 : -9999999, width == 5 ? 99999 : 99999999);
        v.resize(kNumbers);
        for (int& x : v) x = d(gen);
    }
    return v;
}

std::string file_for(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return std::string(dir && *dir ? dir : "/tmp") + "/tvr_bench_" + name;
}

// ------------------------------------------------ the hand-written side

class HandWriter {
public:
    explicit HandWriter(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
        buf_.reserve(1 << 16);
    }
    ~HandWriter() {
        // Writes what is left below the threshold of end_record; it must precede the close.
        flush();
        ::close(fd_);
    }
    // Right-justifies v in w columns: -42 in 5 gives three blanks less one for the sign, "  -42".
    // A number too wide fills the field with asterisks, as 123456 in 5 gives "*****", so the
    // columns after it keep their place.
    void field(int v, int w) {
        char tmp[16];
        char* e = tmp + sizeof tmp;
        char* p = e;
        // Negating as unsigned also works for the smallest int, whose positive value does not fit
        // in an int.
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        // The digits come out last first, hence the filling from the end of tmp. The test at the
        // bottom gives 0 its one digit.
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0) *--p = '-';
        auto n = static_cast<int>(e - p);
        if (n > w) {
            buf_.append(static_cast<std::size_t>(w), '*');
            return;
        }
        buf_.append(static_cast<std::size_t>(w - n), ' ');
        buf_.append(p, static_cast<std::size_t>(n));
    }
    void end_record() {
        buf_ += "\r\n";
        // Flushes from 65280 bytes on. The longest record here is 20 * 5 + 2 = 102 bytes, so the
        // buffer stays within the 65536 reserved and never reallocates.
        if (buf_.size() >= (1 << 16) - 256) flush();
    }

private:
    void flush() {
        if (!buf_.empty() && ::write(fd_, buf_.data(), buf_.size()) < 0) std::abort();
        // Clearing keeps the capacity, so the next records reuse the same memory.
        buf_.clear();
    }
    int fd_;
    std::string buf_;
};

// Reads through one 64 KB buffer in which the bytes from at_ up to len_ are read but not yet
// handed out.
class HandReader {
public:
    explicit HandReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)), buf_(1 << 16) {}
    ~HandReader() { ::close(fd_); }
    // The next line without its end; false at the end of the file.
    bool line(std::string_view& out) {
        while (true) {
            if (auto* nl = static_cast<const char*>(std::memchr(buf_.data() + at_, '\n', len_ - at_))) {
                std::size_t k = static_cast<std::size_t>(nl - buf_.data());
                // Drops the '\r' of a "\r\n" end. The test k > at_ keeps an empty line from
                // looking at a byte before its own start.
                std::size_t end = k > at_ && buf_[k - 1] == '\r' ? k - 1 : k;
                // The view points into buf_, so it holds only until the next call, which may move
                // or overwrite the bytes.
                out = std::string_view(buf_.data() + at_, end - at_);
                at_ = k + 1;
                return true;
            }
            // No complete line is left: the partial one moves to the front so that the next read
            // continues it. Source and target can overlap, hence memmove. A line must fit in the
            // buffer with its '\n', since a full buffer leaves read no room and its 0 ends the
            // loop like the end of the file.
            std::memmove(buf_.data(), buf_.data() + at_, len_ - at_);
            len_ -= at_;
            at_ = 0;
            ssize_t r = ::read(fd_, buf_.data() + len_, buf_.size() - len_);
            if (r <= 0) return false;
            len_ += static_cast<std::size_t>(r);
        }
    }
    // Blanks are skipped and columns past the end of the line are ignored, so a blank or absent
    // field gives 0. "  -42" gives 42 with neg set, so -42. Characters other than blanks and '-'
    // are taken as digits without a check.
    static int field(std::string_view line, std::size_t from, std::size_t w) {
        int v = 0;
        bool neg = false;
        for (std::size_t i = from; i < from + w && i < line.size(); ++i) {
            char c = line[i];
            if (c == ' ') continue;
            if (c == '-') {
                neg = true;
                continue;
            }
            v = v * 10 + (c - '0');
        }
        return neg ? -v : v;
    }

private:
    int fd_;
    std::vector<char> buf_;
    std::size_t at_ = 0, len_ = 0;
};

// per_record must divide v.size(), as the inner loop does not test the end. The writer's
// destructor flushes and closes before the function returns, so the file is complete for a reader.
void hand_write(const std::string& path, const std::vector<int>& v, int per_record, int w) {
    HandWriter out(path);
    for (std::size_t i = 0; i < v.size(); i += static_cast<std::size_t>(per_record)) {
        for (int k = 0; k < per_record; ++k) out.field(v[i + static_cast<std::size_t>(k)], w);
        out.end_record();
    }
}

// The size of v sets how many numbers are wanted, again a multiple of per_record. A shorter file
// stops the loop early, and the returned count tells how many were stored.
long hand_read(const std::string& path, std::vector<int>& v, int per_record, int w) {
    HandReader in(path);
    std::string_view line;
    std::size_t i = 0;
    while (i < v.size() && in.line(line)) {
        for (int k = 0; k < per_record; ++k)
            v[i++] = HandReader::field(line, static_cast<std::size_t>(k * w), static_cast<std::size_t>(w));
    }
    return static_cast<long>(i);
}

// --------------------------------------------------------- benchmarks

struct Shape {
    std::string_view layout;  // as a literal gives it: no length to count
    // These two repeat what the layout says, for the hand-written side, which does not parse it;
    // they have to agree with it.
    int per_record;
    int width;
};

constexpr Shape kShapes[] = {{"(20I5)", 20, 5}, {"(i5)", 1, 5}, {"(i8)", 1, 8}};

void BM_LayoutWrite(benchmark::State& state) {
    const Shape& s = kShapes[state.range(0)];
    // Taken before the loop, so generating the numbers is not timed.
    const auto& v = numbers(s.width);
    std::string path = file_for("layout");
    for (auto _ : state) {
        io::open(1, path, io::Status::Replace);
        if (s.per_record == 1) {
            // One call per number, so the cost of a call and of handling the layout counts once
            // for each record of 7 or 10 bytes.
            for (int x : v) io::write(1, s.layout, x);
        } else {
            std::span<const int> all(v);
            // Each call gets a view of 20 numbers, without a copy. The literal 20 must match
            // per_record of the shape.
            for (std::size_t i = 0; i < v.size(); i += 20) io::write(1, s.layout, all.subspan(i, 20));
        }
        io::close(1);
    }
    state.SetLabel(std::string(s.layout));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}

void BM_HandWrite(benchmark::State& state) {
    const Shape& s = kShapes[state.range(0)];
    const auto& v = numbers(s.width);
    std::string path = file_for("hand");
    for (auto _ : state) hand_write(path, v, s.per_record, s.width);
    state.SetLabel(std::string(s.layout));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}

void BM_LayoutRead(benchmark::State& state) {
    const Shape& s = kShapes[state.range(0)];
    const auto& v = numbers(s.width);
    std::string path = file_for("read");
    // The input comes from the hand-written writer, so the check after the loop also compares the
    // layout's reading with independently made records. It is written afresh here because both
    // read benchmarks use the same file name.
    hand_write(path, v, s.per_record, s.width);
    std::vector<int> got(v.size());
    for (auto _ : state) {
        io::open(1, path, io::Status::Old);
        std::span<int> all(got);
        if (s.per_record == 1) {
            for (int& x : got) io::read(1, s.layout, x);
        } else {
            for (std::size_t i = 0; i < got.size(); i += 20) io::read(1, s.layout, all.subspan(i, 20));
        }
        io::close(1);
    }
    // Compared once, outside the timing, on what the last iteration left in got.
    if (got != v) state.SkipWithError("layout read differs");
    state.SetLabel(std::string(s.layout));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}

void BM_HandRead(benchmark::State& state) {
    const Shape& s = kShapes[state.range(0)];
    const auto& v = numbers(s.width);
    std::string path = file_for("read");
    hand_write(path, v, s.per_record, s.width);
    std::vector<int> got(v.size());
    // Uses the returned count so that the optimizer cannot discard the call.
    for (auto _ : state) benchmark::DoNotOptimize(hand_read(path, got, s.per_record, s.width));
    if (got != v) state.SkipWithError("hand read differs");
    state.SetLabel(std::string(s.layout));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}

// The whole array in one write or read: the layout's reversion makes the
// records.
void BM_LayoutWholeArray(benchmark::State& state) {
    const auto& v = numbers(5);
    std::string path = file_for("whole");
    std::vector<int> got(v.size());
    for (auto _ : state) {
        io::open(1, path, io::Status::Replace);
        io::write(1, "(20I5)", v);
        // Back to the first record on the same open unit, so one opening serves both directions.
        io::rewind(1);
        io::read(1, "(20I5)", got);
        io::close(1);
    }
    if (got != v) state.SkipWithError("round trip differs");
    // Times 2 because each iteration both writes and reads every number.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size() * 2));
}

// The range 0 to 2 gives the indices into kShapes, so a shape added there needs a wider range
// here. Iterations are fixed at 3, as each one handles 10 million numbers.
#define SHAPES ->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_HandWrite) SHAPES;
BENCHMARK(BM_LayoutWrite) SHAPES;
BENCHMARK(BM_HandRead) SHAPES;
BENCHMARK(BM_LayoutRead) SHAPES;
BENCHMARK(BM_LayoutWholeArray)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
