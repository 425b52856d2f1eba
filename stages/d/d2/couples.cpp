#include "stages/d/d2/couples.h"

#include <algorithm>
#include <array>

#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/d/d2/common.h"

namespace d2 {

namespace {

constexpr int kDraws = 10000;

[[noreturn]] void stop(tvr::TextArg message) { tvr::S_ARRET(message, "D21#"); }

// One stable bucket pass: the codes in the order of their bucket 1..2000,
// in their current order within a bucket.
void bucket_pass(std::vector<int>& codes, int (*bucket)(int)) {
    std::array<int, kMaxWords + 2> start{};
    for (int code : codes) ++start[static_cast<std::size_t>(bucket(code)) + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<int> out(codes.size());
    for (int code : codes)
        out[static_cast<std::size_t>(start[static_cast<std::size_t>(bucket(code))]++)] = code;
    codes.swap(out);
}

}  // namespace

Sampling calibrate_sampling(int listed) {
    Sampling s;
    s.on = true;
    // At least 1 %: with more than 10 million couples the share would round
    // to 0 and the calibration would divide by an empty count.
    s.percent = std::max(kMaxCouples * 100 / listed, 1);
    io::write_list(io::Console, "Attention ! Plus de", kMaxCouples, " couples :", listed);
    io::write_list(io::Console, "Sélection au hasard de", s.percent, "% des u.c.e.");

    // A seed that the corpus and the plan fix, not the clock: two runs of
    // one analysis count their segments on the same couples.
    const std::int32_t s0 = listed;
    s.seed = s0;
    std::array<float, 102> h{};  // h(1) .. h(101)
    float xmin = 1.0f, xmax = 0.0f;
    for (int n = 0; n < kDraws; ++n) {
        const float x = tvr::random_draw(s.seed);
        const float y = tvr::random_draw(s.seed);
        xmax = std::max(xmax, x);
        xmin = std::min(xmin, x);
        for (int r = 1; r <= 100; ++r)
            if (static_cast<float>(r) / 50.0f * y > x) h[static_cast<std::size_t>(r)] += 1.0f;
    }
    h[101] = static_cast<float>(kDraws);
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "Test de la fonction Ran :");
    io::write_list(io::Console, "xmi =", xmin, "xma =", xmax);

    const float wanted = 100.0f * static_cast<float>(s.percent);
    int j = 1;
    while (h[static_cast<std::size_t>(j)] < wanted) ++j;
    io::write_list(io::Console, "valeur de j", j);
    // With 1 % the measured rate often passes 100 draws and the cut gives 0,
    // which would keep no chain at all: 1 is the least factor kept.
    const int ist = std::max(
        static_cast<int>(static_cast<float>(j * 100 * s.percent) / h[static_cast<std::size_t>(j)]), 1);
    io::write_list(io::Console, "Nouvelle valeur de ist =", ist);
    io::write(io::Console, "(a)", "  ");

    // The copy draws the sequence of the test again from its start.
    s.seed = s0;
    s.factor = static_cast<float>(ist) * 2.0f / 100.0f;
    return s;
}

std::vector<int> copy_couples(Sampling& sampling, int& copied) {
    std::vector<int> codes;
    copied = 0;
    bool skipping = false;
    int v = 0;
    // The whole file is read: a sample spreads over every u.c.e., and the
    // table grows with what the draws keep (about kMaxCouples).
    while (read_couple_record(units::kB1Cple, v)) {
        if (v > 0) {
            ++sampling.read;
            if (skipping) continue;
            ++copied;
            if (couple_is_valid(decode_couple(v))) codes.push_back(v);
            write_couple_record(units::kCple, v);
        } else {
            if (sampling.on) {
                const float x = tvr::random_draw(sampling.seed) * sampling.factor;
                const float y = tvr::random_draw(sampling.seed);
                skipping = y > x;
            }
            if (!skipping) write_couple_record(units::kCple, v);
        }
    }
    return codes;
}

void sort_couples(std::vector<int>& codes) {
    bucket_pass(codes, [](int code) { return decode_couple(code).b; });
    bucket_pass(codes, [](int code) { return decode_couple(code).a; });
}

std::vector<CoupleCount> repeated_couples(const std::vector<int>& sorted, int threshold) {
    std::vector<CoupleCount> out;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t k = i + 1;
        while (k < sorted.size() && sorted[k] == sorted[i]) ++k;
        const int length = static_cast<int>(k - i);
        if (length > threshold) out.push_back({length, sorted[i]});
        i = k;
    }
    return out;
}

int write_repeated_couples(const std::vector<int>& sorted, int& threshold) {
    threshold = kFirstThreshold - 1;
    int n_rep = 0;
    do {
        ++threshold;
        io::rewind(units::kCpl0);
        const std::vector<CoupleCount> runs = repeated_couples(sorted, threshold);
        n_rep = static_cast<int>(runs.size());
        // Four hexadecimal columns hold the count: a larger one is written
        // as the largest that fits, so the order of the sort still holds.
        for (const CoupleCount& r : runs)
            io::write(units::kCpl0, "(Z4,Z6)", std::min(r.count, kMaxCpl0Count), r.code);
        io::endfile(units::kCpl0);
        io::write(units::kFile19, "(a)", keys::kCpl0);
        io::write_list(io::Console, "Nombre de couples répétés :", n_rep);
        io::write_list(io::Console, "Valeur du seuil           :", threshold);
    } while (n_rep > kMaxRepeatedCouples);
    return n_rep;
}

void CPLE(tvr::StageContext& ctx) {
    if (read_c1().c12.empty()) return;
    read_d21();
    io::write_list(io::Console, "Option 1 : 100 000 couples maximum");

    io::open(units::kFile19, std::string(names::kFile19), io::Status::Replace);
    const std::string folder = ctx.analysis_folder();
    const std::string b1_cple = folder + std::string(names::kB1Cple);
    io::write_list(io::Console, b1_cple);
    if (!io::exists(b1_cple)) stop("### D21: B1_cple n'existe pas");
    io::open(units::kB1Cple, b1_cple, io::Status::Old);
    io::open(units::kCpl0, folder + std::string(names::kCpl0), io::Status::Replace);
    io::open(units::kCple, folder + std::string(names::kCple), io::Status::Replace);

    int listed = 0;
    io::read_internal(ctx.handed(folder + std::string(tvr::protocol::results::kHandedB), "$B1A"), "(24x,I7)", listed);
    io::write_list(io::Console, "Nombre de couples :", listed);
    Sampling sampling;
    if (listed > kMaxCouples) sampling = calibrate_sampling(listed);

    io::write_list(io::Console, "Lecture de B1_cple");
    int copied = 0;
    std::vector<int> codes = copy_couples(sampling, copied);
    io::write_list(io::Console, "Nombre de couples à trier :", static_cast<int>(codes.size()));
    if (copied != static_cast<int>(codes.size()))
        io::write_list(io::Console, "Couples hors des numéros de mots 1 à 2000 :",
                       copied - static_cast<int>(codes.size()));

    io::write_list(io::Console, "Début du tri");
    sort_couples(codes);
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "Fin du tri");

    int threshold = 0;
    const int n_rep = write_repeated_couples(codes, threshold);

    ctx.put("D21", n_rep, "Nbre de cples répétés :");
    ctx.put("D22", threshold, "Seuil retenu          :");
    // The rate said in the report is the share of the couples the draws
    // kept, which the calibration only approaches.
    if (sampling.on && sampling.read > 0) {
        const auto rate = static_cast<int>((std::int64_t{copied} * 100 + sampling.read / 2) / sampling.read);
        ctx.put("D28", std::max(rate, 1), "Échantillon des couples (%) :");
    }
    io::close(units::kCpl0);
    io::close(units::kB1Cple);
    io::endfile(units::kCple);
    io::close(units::kCple);
    io::endfile(units::kFile19);
    io::close(units::kFile19);
}

void write_sample_rate(tvr::StageContext& ctx) {
    int percent = 0;
    io::read_internal(ctx.fetch("$D28"), "(4x,I6)", percent);
    if (percent <= 0) return;
    io::write(tvr::units::kReport, "(a,a,a)", " Segments comptés sur un échantillon de ", std::to_string(percent),
              " % des couples");
}

}  // namespace d2
