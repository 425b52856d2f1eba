/*
 * Builds French display texts from a byte count or a date-time. Both date texts take their parts
 * from one helper and differ only in spacing and in the way the hour is written. The day and month
 * names come from tables here, so they do not depend on the system's locale.
 */
#include "corpus_info.h"

#include "platform/files.h"

#include <QFileInfo>

#include <cmath>

namespace {

const char* const kJours[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
const char* const kMois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                             "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// A value rounded to 5 significant digits and written with `decimales`
// decimals and a French comma, as the size texts are.
QString fixe5(float valeur, int decimales) {
    // The step is the power of ten of the fifth digit: 1234.567 has 4 digits before the point, so
    // the step is 0.1 and two decimals give "1234,60". Zero skips the rounding, as it has no
    // logarithm.
    double v = valeur;
    if (v > 0) {
        const int chiffres = static_cast<int>(std::floor(std::log10(v))) + 1;
        const double pas = std::pow(10.0, chiffres - 5);
        v = std::round(v / pas) * pas;
    }
    QString texte = QString::number(v, 'f', decimales);
    return texte.replace('.', ',');
}

struct Morceaux {
    QString jour, date, mois, annee, heures, minutes;
};

Morceaux morceaux(const QDateTime& quand) {
    const QDate d = quand.date();
    const QTime t = quand.time();
    Morceaux m;
    // `quand` must be valid: Qt numbers days and months from 1 and gives 0 for an invalid date,
    // which would index before the tables.
    m.jour = QString::fromUtf8(kJours[d.dayOfWeek() - 1]);
    m.date = QString::number(d.day());
    m.mois = QString::fromUtf8(kMois[d.month() - 1]);
    m.annee = QString::number(d.year());
    m.heures = QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
    m.minutes = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    return m;
}

}  // namespace

QString TexteTailleCorpus(std::int64_t octets) {
    if (octets < 1024) return QString::number(octets) + QStringLiteral(" Octets");
    // Just under the limit the rounding can reach the next unit: 1048575 bytes read "1024 Ko".
    if (octets < 1048576) return fixe5(static_cast<float>(octets) / 1024.0f, 0) + QStringLiteral(" Ko");
    return fixe5(static_cast<float>(octets) / 1024.0f / 1024.0f, 2) + QStringLiteral(" Mo");
}

QString TexteDateCorpus(const QDateTime& quand) {
    const Morceaux m = morceaux(quand);
    return m.jour + ' ' + m.date + ' ' + m.mois + ' ' + m.annee + QString::fromUtf8("  à  ") + m.heures +
           QStringLiteral(" h ") + m.minutes;
}

QString TexteDatePlan(const QDateTime& quand) {
    const Morceaux m = morceaux(quand);
    return m.jour + ' ' + m.date + ' ' + m.mois + ' ' + m.annee + QString::fromUtf8(" à ") + m.heures + 'h' +
           m.minutes;
}

// An invalid result must be tested before it goes to the date texts, which need a valid date.
QDateTime DateModification(const std::string& chemin) {
    const QFileInfo info(QString::fromStdString(fsx::resolve(chemin)));
    if (!info.exists()) return {};
    return info.lastModified();
}
