/*
 * Checks one stored statement, given by its system number, against the present rates, permits and
 * summaries, and collects every inconsistency as a finding for display. CheckStatement builds a
 * Checker, whose constructor loads the statement's half-year and rate year. It then runs air,
 * water, sewage, waste and summaries in that order, and each of them appends to the shared
 * findings list through add. permit tests a bound permit or decision against its status and the
 * half-year, and rateDiffers compares a stored unit rate with the present rate of the rate year.
 * At the end the findings are stable-sorted by severity, so within one severity they keep the
 * order in which the checks ran.
 */
#include "statementtools/CheckStatement.h"

#include "air/AirFees.h"
#include "dict/RateLookups.h"
#include "platform/Decimal.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/NumberFormat.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "waste/WasteFees.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Wraps the trimmed text in low and high double quotes, the form every place, source, fee and code
// label uses in the messages.
QString Quoted(const QVariant& text) {
    return QStringLiteral("\u201e%1\u201d").arg(text.toString().trimmed());
}

// Formats an amount through FormatNumber with its pattern and appends the złoty sign; used only
// for summary amounts.
QString Money(const Decimal& value) {
    return FormatNumber(value, QStringLiteral("0.00,")) + QStringLiteral(" zł");
}

// Used for unit rates and coefficients in messages, with a pattern of its own and no currency
// sign.
QString RateText(const Decimal& value) {
    return FormatNumber(value, QStringLiteral("0.00####"));
}

// Day, month and four-digit year separated by dots, as permit validity and half-year bounds are
// shown.
QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Reads a column as a Decimal, so that every amount, rate and coefficient comparison in the checks
// works on Decimal values.
Decimal Dec(const QSqlQuery& q, int column) {
    return Decimal::fromVariant(q.value(column));
}

// Permit statuses that say a permit exists or that there is none.
constexpr int kSpwgpJest = 100, kSpwgpNieMa = 101;            // air installations
// In water(), the intake status decides which of the two permit slots must be bound and which must
// stay empty.
constexpr int kSpwBrak = 100, kSpwJedno = 101, kSpwDwa = 102; // water intakes
// sewage() passes only this value as "expected"; the value it tests for "forbidden" comes from an
// included header.
constexpr int kSpwscJest = 100;                               // sewage receivers
// waste() tests both the decision status column and the authorisation status column against these
// same two values.
constexpr int kSdcodpdJest = 100, kSdcodpdNieMa = 101;        // waste sites

// A place of the statement as a finding names it.
struct Place {
    // The label that opens the location text of every finding for this place; add appends a finer
    // location after a comma.
    QString where;
    // The window a finding about this place belongs to.
    FindingWindow window;
    // Row id of the place in its window; it is 0 for Table D and for a summary that does not exist
    // yet.
    int key;
};

// Holds the statement's period, its rate year and the findings list; the constructor must succeed
// before any check runs. Each public check only appends findings, so the call order matters only
// for the order of findings.
class Checker {
public:
    // Reads the statement with its year and half-year in one joined query and turns the half-year
    // into calendar bounds. from_, to_ and half_ are used by permit; rok_ and rokNazwa_ are used
    // by every rate check.
    Checker(Connection& cn, int zId) : cn_(cn), zId_(zId) {
        QSqlQuery z =
            cn.run(QStringLiteral("SELECT rok_nazwa, pr_nr, z_rok_st_opl_id, pr_nazwa FROM zestawienia "
                                  "INNER JOIN lata ON rok_id = z_rok_id INNER JOIN polrocza ON pr_id = "
                                  "z_pr_id WHERE z_id = ?"),
                   {zId});
        // An unknown statement id ends the whole check with a DataError, so no partial findings
        // are ever produced.
        if (!z.next())
            throw DataError(QStringLiteral("Nie ma zestawienia o numerze systemowym %1.").arg(zId));
        const int year = z.value(0).toInt();
        // Half-year number 1 means January 1 to June 30; any other number means July 1 to December
        // 31.
        const bool first = z.value(1).toInt() == 1;
        from_ = QDate(year, first ? 1 : 7, 1);
        to_ = first ? QDate(year, 6, 30) : QDate(year, 12, 31);
        // The statement's own rate-year id, bound as the first parameter of every present-rate
        // subquery. The calendar year above is taken from rok_nazwa converted to an integer
        // instead.
        rok_ = z.value(2).toInt();
        // Half-year name and year, quoted in permit validity messages.
        half_ = QStringLiteral("%1 %2").arg(z.value(3).toString().trimmed()).arg(year);
        // Name of the rate year, quoted in every rate message so the user knows which dictionary
        // year was compared.
        rokNazwa_ = cn.selectValue(QStringLiteral("SELECT rok_nazwa FROM lata WHERE rok_id = %1").arg(rok_))
                        .toString();
    }

    // Appended to in the order the checks run; CheckStatement copies it before sorting.
    QList<Finding> findings;

    void air();
    void water();
    void sewage();
    void waste();
    void summaries();

private:
    // Builds the location as the place label alone, or as "label, where" when where is not empty.
    // groupKey and rowKey default to 0 when a finding points at the place itself rather than a
    // sub-row.
    void add(FindingSeverity severity, const QString& kind, const Place& place, const QString& where,
             const QString& what, const QString& todo, int groupKey = 0, int rowKey = 0) {
        findings.append({severity, kind,
                         where.isEmpty() ? place.where : place.where + QStringLiteral(", ") + where, what,
                         todo, place.window, place.key, groupKey, rowKey});
    }
    // The permit bound to a place against its status and the statement's half-year.
    void permit(const Place& place, const QString& name, bool expected, bool forbidden, const QSqlQuery& q,
                int keyColumn);
    // A rate of a row against the present one of the rate year; a missing present rate is a finding too.
    bool rateDiffers(const Place& place, const QString& where, const QVariant& present, const Decimal& rate,
                     const QString& todo, int groupKey, int rowKey);

    Connection& cn_;
    int zId_;
    int rok_;
    QDate from_, to_;
    QString half_, rokNazwa_;
};

// Reads four consecutive columns starting at keyColumn: the permit id, its number, and its
// valid-from and valid-to dates. Expected but not bound gives an Error. Not bound and not expected
// gives nothing. Bound but forbidden gives an Error. Bound and covering the whole half-year gives
// nothing. If it lies wholly outside the half-year the finding is an Error, and if it overlaps the
// half-year only partly it is a Warning. A status that is neither expected nor forbidden still
// gets the period check when a permit is bound.
void Checker::permit(const Place& place, const QString& name, bool expected, bool forbidden,
                     const QSqlQuery& q, int keyColumn) {
    const bool bound = !q.value(keyColumn).isNull();
    if (expected && !bound) {
        add(FindingSeverity::Error, FindingKind::PermitNotBound, place, QString(),
            QStringLiteral("Status mówi, że %1 jest, ale nie wskazano go.").arg(name),
            QStringLiteral("Wskaż %1 albo popraw status.").arg(name));
        return;
    }
    if (!bound)
        return;
    // The number is read only once the permit is known to be bound, so messages never show the
    // empty number of an unbound slot.
    const QString number = q.value(keyColumn + 1).toString().trimmed();
    if (forbidden) {
        add(FindingSeverity::Error, FindingKind::PermitNotExpected, place, QString(),
            QStringLiteral("Wskazano %1 nr %2, a status mówi, że go nie ma.").arg(name, number),
            QStringLiteral("Usuń %1 albo popraw status.").arg(name));
        return;
    }
    const QDate validFrom = q.value(keyColumn + 2).toDate();
    const QDate validTo = q.value(keyColumn + 3).toDate();
    // The permit must begin on or before the first day and end on or after the last day of the
    // half-year to pass with no finding.
    if (validFrom <= from_ && validTo >= to_)
        return;
    // No overlap at all is when the permit ended before the half-year began or began after it
    // ended. For example, a permit starting in the middle of the half-year and valid past its end
    // overlaps and gives only a Warning.
    const bool none = validTo < from_ || validFrom > to_;
    add(none ? FindingSeverity::Error : FindingSeverity::Warning, FindingKind::PermitOutOfPeriod, place,
        QString(),
        QStringLiteral("%1 nr %2 obowiązuje od %3 do %4, %5 %6 (%7 \u2013 %8).")
            .arg(name.left(1).toUpper() + name.mid(1), number, DateText(validFrom), DateText(validTo),
                 none ? QStringLiteral("poza półroczem zestawienia")
                      : QStringLiteral("tylko przez część półrocza"),
                 half_, DateText(from_), DateText(to_)),
        QStringLiteral("Wskaż %1 ważne w tym półroczu albo popraw status.").arg(name));
}

bool Checker::rateDiffers(const Place& place, const QString& where, const QVariant& present,
                          const Decimal& rate, const QString& todo, int groupKey, int rowKey) {
    if (present.isNull()) {
        add(FindingSeverity::Error, FindingKind::RateChanged, place, where,
            QStringLiteral("Rok stawek %1 nie ma stawki o tym kodzie.").arg(rokNazwa_),
            QStringLiteral("Usuń wiersz albo dodaj stawkę w słowniku roku %1.").arg(rokNazwa_), groupKey,
            rowKey);
        return true;
    }
    const Decimal now = Decimal::fromVariant(present);
    // Equal rates return false with no finding; this is the only false path.
    if (now == rate)
        return false;
    add(FindingSeverity::Error, FindingKind::RateChanged, place, where,
        QStringLiteral("Stawka jednostkowa %1 różni się od obecnej stawki roku %2: %3.")
            .arg(RateText(rate), rokNazwa_, RateText(now)),
        todo, groupKey, rowKey);
    return true;
}

// Checks Tables A to D of the air section: installations with their permits and sources, the fee
// rows of Tables B and C by location, and the Table D engine and fuel rows.
void Checker::air() {
    // Installations: permit, sources, substances.
    QHash<int, Place> installations;
    {
        // The LEFT join leaves columns 3 to 6 null for an installation with no permit, which
        // permit reads as "not bound". The subquery counts the installation's sources.
        QSqlQuery q = cn_.run(
            QStringLiteral(
                "SELECT ild_id, ild_rodzaj, ild_spwgp_id, ild_pwgp_id, pwgp_numer, pwgp_term_obow_0, "
                "pwgp_term_obow_1, (SELECT COUNT(*) FROM zrodla_wprow_subst WHERE zws_ild_id = ild_id) "
                "FROM instalacje_dzialalnosci LEFT OUTER JOIN pozwolenia_gp ON pwgp_id = ild_pwgp_id "
                "WHERE ild_z_id = ? ORDER BY ild_id"),
            {zId_});
        while (q.next()) {
            const Place place{QStringLiteral("Tabela A, instalacja %1").arg(Quoted(q.value(1))),
                              FindingWindow::TableA, q.value(0).toInt()};
            // Kept so that the source rows of the next query can find the label of their
            // installation.
            installations.insert(place.key, place);
            const int status = q.value(2).toInt();
            // Column 2 is the permit status, and columns 3 to 6 are the permit id, number and
            // validity that permit expects from keyColumn 3.
            permit(place, QStringLiteral("pozwolenie"), status == kSpwgpJest, status == kSpwgpNieMa, q, 3);
            // A warning only; the permit check above has already run for this installation.
            if (q.value(7).toInt() == 0)
                add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, QString(),
                    QStringLiteral("Instalacja nie ma źródeł wprowadzania substancji."),
                    QStringLiteral("Dodaj źródła z substancjami albo usuń instalację."));
        }
    }
    {
        // The LEFT join to oplaty_ta gives a source with no substances one row with a null ota_id.
        // The subquery takes the rate-year rate with the same print position, preferring the
        // flagged current row and then the lowest id. The parameters are bound in the order rok_,
        // then zId_, matching the subquery placeholder and then the WHERE placeholder.
        QSqlQuery q = cn_.run(
            QStringLiteral(
                "SELECT zws_id, zws_ild_id, zws_nazwa, ota_id, ota_wielkosc_emisji, ota_jedn_staw_opl, "
                "s.sotg_poz_wydr, s.sotg_rdz_gaz_pyl, ild_spwgp_id, (SELECT FIRST 1 r.sotg_jedn_st_opl FROM "
                "so_tabela_g r WHERE r.sotg_rok_id = ? AND r.sotg_poz_wydr = s.sotg_poz_wydr ORDER BY "
                "r.sotg_f_aktualny DESC, r.sotg_id) FROM zrodla_wprow_subst INNER JOIN "
                "instalacje_dzialalnosci ON "
                "ild_id = zws_ild_id LEFT OUTER JOIN oplaty_ta ON ota_zws_id = zws_id LEFT OUTER JOIN "
                "so_tabela_g s "
                "ON s.sotg_id = ota_sotg_id WHERE ild_z_id = ? ORDER BY zws_ild_id, zws_id, s.sotg_poz_wydr"),
            {rok_, zId_});
        while (q.next()) {
            // Every source row passes the same ild_z_id filter as the installation query, so its
            // installation was inserted by the first loop.
            const Place& place = installations[q.value(1).toInt()];
            const int zwsId = q.value(0).toInt();
            const QString source = QStringLiteral("źródło %1").arg(Quoted(q.value(2)));
            // A source without substances gets one warning, and there is nothing more to compare
            // for it.
            if (q.value(3).isNull()) {
                add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, source,
                    QStringLiteral("Źródło nie ma substancji."),
                    QStringLiteral("Dodaj substancje źródła albo usuń źródło."), zwsId);
                continue;
            }
            const int otaId = q.value(3).toInt();
            const QString where = QStringLiteral("%1, substancja poz. %2 %3")
                                      .arg(source, q.value(6).toString(), Quoted(q.value(7)));
            // A zero emission is only a warning; the rate of the same row is still compared.
            if (Dec(q, 4).isZero())
                add(FindingSeverity::Warning, FindingKind::ZeroQuantity, place, where,
                    QStringLiteral("Wielkość emisji wynosi 0."),
                    QStringLiteral("Wpisz wielkość emisji albo usuń substancję."), zwsId, otaId);
            // The rate year has no rate at this position, so rateDiffers is called with a null
            // value to report the missing rate.
            if (q.value(9).isNull()) {
                rateDiffers(place, where, QVariant(), Decimal(), QString(), zwsId, otaId);
                continue;
            }
            // The unit rate is the table rate times the multiplier of the installation's status.
            const int status = q.value(8).toInt();
            const Decimal tableRate = Dec(q, 9);
            const Decimal rate = Dec(q, 5);
            // The expected stored rate is the table rate times the multiplier of the
            // installation's present permit status.
            const Decimal expected = tableRate * AirFees::PermitMultiplier(status);
            if (rate == expected)
                continue;
            const QString todo = QStringLiteral("Uruchom \u201ePrzelicz\u201d w oknie źródła.");
            // The other status is the permit-exists status when the present one is "without
            // permit", and "without permit" otherwise. A stored rate that matches that other
            // status means the status changed after the rate was computed.
            const int other =
                status == AirFees::kStatusBezPozwolenia ? kSpwgpJest : AirFees::kStatusBezPozwolenia;
            // A match with the other status is reported as a coefficient change. Any other
            // mismatch goes to rateDiffers with the expected rate as the present value, which is
            // never null here, so it always adds a rate finding.
            if (rate == tableRate * AirFees::PermitMultiplier(other))
                add(FindingSeverity::Error, FindingKind::CoefficientChanged, place, where,
                    QStringLiteral("Stawka jednostkowa %1 odpowiada innemu statusowi pozwolenia niż obecny "
                                   "status instalacji (powinna wynosić %2).")
                        .arg(RateText(rate), RateText(expected)),
                    todo, zwsId, otaId);
            else
                rateDiffers(place, where, expected.toVariant(), rate, todo, zwsId, otaId);
        }
    }

    // Tables B and C: places and their fee rows by item number.
    struct Table {
        // Prefix of the location label of each place.
        const char* name;
        FindingWindow window;
        // Both queries return the same column layout: place id, address, fee id, fee name,
        // quantity, stored rate and present rate.
        const char* sql;
    };
    const Table tables[] = {
        {"Tabela B", FindingWindow::TableB,
         "SELECT ltb_id, ltb_adres, otb_id, otb_nazwa, otb_illosc, otb_stawka_jedn, (SELECT FIRST 1 "
         "r.stb_stawka "
         "FROM stawki_tb r WHERE r.stb_rok_id = ? AND r.stb_poz_wydruku = s.stb_poz_wydruku ORDER BY "
         "r.stb_f_aktualny DESC, r.stb_id) FROM lokalizacje_tb LEFT OUTER JOIN oplaty_tb ON otb_ltb_id = "
         "ltb_id "
         "LEFT OUTER JOIN stawki_tb s ON s.stb_id = otb_stb_id WHERE ltb_z_id = ? ORDER BY ltb_id, "
         "s.stb_poz_wydruku"},
        {"Tabela C", FindingWindow::TableC,
         "SELECT ltc_id, ltc_adres, otc_id, otc_nazwa, otc_zuzycie_paliwa, otc_stawka_jedn, (SELECT FIRST 1 "
         "r.stc_stawka FROM stawki_tc r WHERE r.stc_rok_id = ? AND r.stc_plwk_id = s.stc_plwk_id AND "
         "r.stc_poz_wydr = s.stc_poz_wydr ORDER BY r.stc_f_aktualny DESC, r.stc_id) FROM lokalizacja_tc LEFT "
         "OUTER JOIN oplaty_tc ON otc_ltc_id = ltc_id LEFT OUTER JOIN stawki_tc s ON s.stc_id = otc_stc_id "
         "WHERE "
         "ltc_z_id = ? ORDER BY ltc_id, s.stc_plwk_id, s.stc_poz_wydr"},
    };
    for (const Table& t : tables) {
        // Again bound as rok_ then zId_: the rate subquery comes before the WHERE filter in the
        // text.
        QSqlQuery q = cn_.run(QString::fromLatin1(t.sql), {rok_, zId_});
        // current 0 stands for "no place open yet"; rows counts the fee rows of the open place.
        int current = 0, rows = 0;
        bool anyQuantity = false;
        Place place;
        // Emits the place-level warnings once, after the last row of a place. It reports no fee
        // rows, or else fee rows whose quantities are all zero, so a place gets at most one of the
        // two.
        auto closePlace = [&] {
            if (current == 0)
                return;
            if (rows == 0)
                add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, QString(),
                    QStringLiteral("Lokalizacja nie ma wierszy opłat."),
                    QStringLiteral(
                        "Usuń lokalizację i dodaj ją ponownie (wiersze opłat powstają ze stawek roku)."));
            else if (!anyQuantity)
                add(FindingSeverity::Warning, FindingKind::ZeroQuantity, place, QString(),
                    QStringLiteral("Wszystkie wiersze opłat lokalizacji mają ilość 0."),
                    QStringLiteral("Wpisz ilości albo usuń lokalizację."));
        };
        while (q.next()) {
            // Rows are ordered by place id, so a change of id marks the start of the next place.
            if (q.value(0).toInt() != current) {
                closePlace();
                current = q.value(0).toInt();
                rows = 0;
                anyQuantity = false;
                place = {
                    QStringLiteral("%1, lokalizacja %2").arg(QString::fromLatin1(t.name), Quoted(q.value(1))),
                    t.window, current};
            }
            // The LEFT join gives a location with no fees a single row with a null fee id; that
            // row only opens the place and counts nothing.
            if (q.value(2).isNull())
                continue;
            ++rows;
            // One nonzero quantity in the place is enough to clear the all-zero warning.
            anyQuantity = anyQuantity || !Dec(q, 4).isZero();
            // Each fee row's rate is compared with the present rate, with no group key and the fee
            // id as the row key.
            rateDiffers(
                place, QStringLiteral("opłata %1").arg(Quoted(q.value(3))), q.value(6), Dec(q, 5),
                QStringLiteral("Usuń lokalizację i dodaj ją ponownie, aby wiersze wzięły obecne stawki."), 0,
                q.value(2).toInt());
        }
        // Closes the last place, which no later id change would close.
        closePlace();
    }

    // Table D rows by engine and fuel. They are made for every engine and fuel of the rate year, so
    // most of them are rightly 0; only a Table D with nothing at all entered is worth a word.
    QSqlQuery d = cn_.run(
        QStringLiteral(
            "SELECT otd_id, s.ssp_rds_id, rds_nazwa, rps_nazwa, otd_stawka_jedn, otd_zuzycie_paliwa, "
            "(SELECT FIRST 1 r.ssp_stawka FROM stawki_silnik_paliwo r WHERE r.ssp_rok_id = ? AND "
            "r.ssp_rds_id = s.ssp_rds_id AND r.ssp_rps_id = s.ssp_rps_id AND r.ssp_f_zdefiniowana = 1 "
            "ORDER BY r.ssp_f_aktualny DESC, r.ssp_id) FROM oplaty_td INNER JOIN stawki_silnik_paliwo s ON "
            "s.ssp_id = otd_ssp_id INNER JOIN rodzaje_silnikow ON rds_id = s.ssp_rds_id INNER JOIN "
            "rodzaje_paliw_silnik ON rps_id = s.ssp_rps_id WHERE otd_z_id = ? ORDER BY rds_poz_wydruku, "
            "rps_poz_wydruku"),
        {rok_, zId_});
    // Table D has no place row, so its key is 0 and each finding tells rows apart by engine id and
    // fee id.
    const Place tableD{QStringLiteral("Tabela D"), FindingWindow::TableD, 0};
    bool anyRow = false, anyConsumption = false;
    // Inner joins give rows only for fees with a rate, engine and fuel. The present rate is looked
    // up only among rates flagged as defined, so a row with no such rate gets the missing-rate
    // finding.
    while (d.next()) {
        anyRow = true;
        anyConsumption = anyConsumption || !Dec(d, 5).isZero();
        rateDiffers(
            tableD, QStringLiteral("silnik %1, paliwo %2").arg(Quoted(d.value(2)), Quoted(d.value(3))),
            d.value(6), Dec(d, 4),
            QStringLiteral("Usuń wiersze Tabeli D; przy następnym otwarciu powstaną z obecnych stawek."),
            d.value(1).toInt(), d.value(0).toInt());
    }
    // An empty Table D gives no warning at all; only rows that exist and are all zero do.
    if (anyRow && !anyConsumption)
        add(FindingSeverity::Warning, FindingKind::ZeroQuantity, tableD, QString(),
            QStringLiteral("Wszystkie wiersze Tabeli D mają zużycie paliwa 0."),
            QStringLiteral("Wpisz zużycie paliwa silników albo sprawdź, czy podmiot nie używa pojazdów ani "
                           "maszyn z silnikami spalinowymi."));
}

// Checks surface and underground water intakes: each of their two permit slots, their fee rows
// against the present rates, and the board coefficient of surface intakes.
void Checker::water() {
    // Two LEFT joins to the permit table fill columns 4 to 7 for the first permit and 8 to 11 for
    // the second, the layout permit reads from keyColumn 4 and 8. Column 12 is the coefficient of
    // the intake's present board.
    QSqlQuery q = cn_.run(
        QStringLiteral(
            "SELECT uw_id, uw_nazwa, uw_tuw_id, uw_spw_id, uw_1_pwp_id, p1.pwp_numer, p1.pwp_term_obow_0, "
            "p1.pwp_term_obow_1, uw_2_pwp_id, p2.pwp_numer, p2.pwp_term_obow_0, p2.pwp_term_obow_1, "
            "rzgw_wsp_roznicujacy FROM ujecia_wody INNER JOIN rzgw ON rzgw_id = uw_rzgw_id LEFT OUTER "
            "JOIN pozwolenia_wp p1 ON p1.pwp_id = uw_1_pwp_id LEFT OUTER JOIN pozwolenia_wp p2 ON "
            "p2.pwp_id = uw_2_pwp_id WHERE uw_z_id = ? ORDER BY uw_tuw_id, uw_id"),
        {zId_});
    QHash<int, Place> places;
    QHash<int, Decimal> boards;
    while (q.next()) {
        // The intake type chooses both the label and the window of every finding for the intake.
        const bool surface = q.value(2).toInt() == kTuwPowierzchniowa;
        const Place place{QStringLiteral("%1, ujęcie %2")
                              .arg(surface ? QStringLiteral("Pobór wody powierzchniowej śródlądowej")
                                           : QStringLiteral("Pobór wody podziemnej"),
                                   Quoted(q.value(1))),
                          surface ? FindingWindow::SurfaceWater : FindingWindow::UndergroundWater,
                          q.value(0).toInt()};
        places.insert(place.key, place);
        // Only surface intakes are stored here, so the board coefficient check further down
        // applies only to them.
        if (surface)
            boards.insert(place.key, Dec(q, 12));
        const int status = q.value(3).toInt();
        // The first permit is expected with one or two permits and forbidden with none.
        permit(place, QStringLiteral("pozwolenie wodnoprawne"), status == kSpwJedno || status == kSpwDwa,
               status == kSpwBrak, q, 4);
        // The second permit is expected only with two. With one permit, a bound second permit is
        // an Error.
        permit(place, QStringLiteral("drugie pozwolenie wodnoprawne"), status == kSpwDwa,
               status == kSpwBrak || status == kSpwJedno, q, 8);
    }
    // The LEFT join keeps intakes without fees as one row with a null fee id. The present rate is
    // matched by intake type and fee name in the rate year.
    QSqlQuery f = cn_.run(
        QStringLiteral(
            "SELECT uw_id, opw_id, opw_nazwa, opw_ilosc, opw_jedn_stawka_opl, opw_wsp_rozn_rzgw, (SELECT "
            "FIRST 1 spw_stawka FROM stawki_pw WHERE spw_rok_id = ? AND spw_tuw_id = uw_tuw_id AND "
            "spw_nazwa = opw_nazwa ORDER BY spw_f_aktualny DESC, spw_id) FROM ujecia_wody LEFT OUTER "
            "JOIN oplaty_pw ON opw_uw_id = uw_id WHERE uw_z_id = ? ORDER BY uw_tuw_id, uw_id, opw_id"),
        {rok_, zId_});
    // Same grouping as in Tables B and C: rows arrive ordered by intake, and closePlace runs on
    // each change of intake and once at the end.
    int current = 0, rows = 0;
    bool anyQuantity = false;
    auto closePlace = [&] {
        if (current == 0)
            return;
        if (rows == 0)
            add(FindingSeverity::Warning, FindingKind::NoFeeRows, places[current], QString(),
                QStringLiteral("Ujęcie nie ma wierszy opłat."),
                QStringLiteral("Użyj polecenia \u201eGeneruj opłaty\u201d."));
        else if (!anyQuantity)
            add(FindingSeverity::Warning, FindingKind::ZeroQuantity, places[current], QString(),
                QStringLiteral("Wszystkie wiersze opłat ujęcia mają ilość 0."),
                QStringLiteral("Wpisz pobrane ilości albo usuń ujęcie."));
    };
    while (f.next()) {
        if (f.value(0).toInt() != current) {
            closePlace();
            current = f.value(0).toInt();
            rows = 0;
            anyQuantity = false;
        }
        if (f.value(1).isNull())
            continue;
        ++rows;
        anyQuantity = anyQuantity || !Dec(f, 3).isZero();
        // Each intake was inserted by the first loop, since both queries filter on the same
        // uw_z_id.
        const Place& place = places[current];
        const int opwId = f.value(1).toInt();
        const QString where = QStringLiteral("opłata %1").arg(Quoted(f.value(2)));
        rateDiffers(place, where, f.value(6), Dec(f, 4),
                    QStringLiteral("Usuń wiersze opłat ujęcia i wygeneruj je ponownie."), 0, opwId);
        // The stored board coefficient of the fee row must equal the coefficient of the intake's
        // present board. The check runs even when the rate check above already reported the row.
        if (boards.contains(current) && Dec(f, 5) != boards.value(current))
            add(FindingSeverity::Error, FindingKind::CoefficientChanged, place, where,
                QStringLiteral("Współczynnik RZGW %1 różni się od współczynnika obecnego RZGW ujęcia: %2.")
                    .arg(RateText(Dec(f, 5)), RateText(boards.value(current))),
                QStringLiteral("Wybierz ponownie RZGW ujęcia i zapisz je."), 0, opwId);
    }
    closePlace();
}

// Checks sewage receivers: their permit, their cooling-water and saline-water rates, their code
// rows with indicator fees, and their rain and thaw water rows.
void Checker::sewage() {
    // Column 7 is the receiver's board and column 8 the cooling-water temperature. Columns 9 and
    // 10 are the stored cooling and saline rates, and 11 and 12 their quantities. Column 13 counts
    // codes, and column 14 sums rain areas, COALESCE making it 0 when there are none.
    QSqlQuery q = cn_.run(
        QStringLiteral(
            "SELECT osc_id, osc_nazwa, osc_spwsc_id, osc_pwp_id, pwp_numer, pwp_term_obow_0, "
            "pwp_term_obow_1, osc_rzgw_id, osc_chl_temp_sc, osc_chl_jedn_st_opl, osc_chls_jedn_st_opl, "
            "osc_chl_ilosc, osc_chls_ilosc, (SELECT COUNT(*) FROM kody_ta WHERE kta_osc_id = osc_id), "
            "(SELECT COALESCE(SUM(oor_powierzchnia), 0) FROM oplaty_opady_roztopy WHERE oor_osc_id = "
            "osc_id) FROM odbiorniki_sc LEFT OUTER JOIN pozwolenia_wp ON pwp_id = osc_pwp_id WHERE "
            "osc_z_id = ? ORDER BY osc_id"),
        {zId_});
    // The board is kept with the label because indicator rates are looked up per board.
    QHash<int, std::pair<Place, int>> receivers; // place, board
    while (q.next()) {
        const Place place{QStringLiteral("Ścieki, odbiornik %1").arg(Quoted(q.value(1))),
                          FindingWindow::Sewage, q.value(0).toInt()};
        const int board = q.value(7).toInt();
        receivers.insert(place.key, {place, board});
        permit(place, QStringLiteral("pozwolenie wodnoprawne"), q.value(2).toInt() == kSpwscJest,
               q.value(2).toInt() == kSpwscNieMa, q, 3);
        // The cooling-water rate is checked only when a temperature is entered. The present rate
        // is the result of GetStawkaTempWody for that temperature and rate year, converted from
        // double to Decimal.
        if (!q.value(8).isNull())
            rateDiffers(place, QStringLiteral("woda chłodnicza"),
                        Decimal::fromDouble(GetStawkaTempWody(cn_, q.value(8).toDouble(), rok_)).toVariant(),
                        Dec(q, 9), QStringLiteral("Uruchom \u201ePrzelicz\u201d wody chłodniczej."), 0, 0);
        // The saline-water rate is always checked against GetStawkaWskTA for kWskChlorkiSiarczany,
        // the receiver's board and the rate year. Both keys are 0, so the finding points at the
        // receiver itself.
        rateDiffers(place, QStringLiteral("wody zasolone"),
                    Decimal::fromDouble(GetStawkaWskTA(cn_, kWskChlorkiSiarczany, board, rok_)).toVariant(),
                    Dec(q, 10), QStringLiteral("Wybierz ponownie RZGW odbiornika i zapisz go."), 0, 0);
        // The warning needs all four to be empty: no codes, no rain area, and zero cooling and
        // saline quantities.
        if (q.value(13).toInt() == 0 && Dec(q, 14).isZero() && Dec(q, 11).isZero() && Dec(q, 12).isZero())
            add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, QString(),
                QStringLiteral("Odbiornik nie ma ścieków, wód chłodniczych, zasolonych ani opadowych."),
                QStringLiteral("Dodaj kody rodzaju ścieku albo wpisz ilości; inaczej usuń odbiornik."));
    }

    // Code rows and their indicator rows, with the rates of the receiver's board and the rate year.
    QSqlQuery c = cn_.run(
        QStringLiteral(
            "SELECT kta_osc_id, kta_id, kta_kod, kta_ilosc, owta_id, owta_wtasc_id, wtasc_nazwa, "
            "owta_stawka_jedn, owta_wsp_rozn FROM kody_ta INNER JOIN odbiorniki_sc ON osc_id = kta_osc_id "
            "LEFT OUTER JOIN oplaty_za_wsk_ta ON owta_kta_id = kta_id LEFT OUTER JOIN wskazniki_ta_sc ON "
            "wtasc_id = owta_wtasc_id WHERE osc_z_id = ? ORDER BY kta_osc_id, kta_id, owta_id"),
        {zId_});
    // Caches the present indicator rate per indicator and board, so GetStawkaWskTA runs once per
    // pair. For example, indicator 5 on board 3 is stored under the key "5|3".
    QHash<QString, Decimal> units;
    // Id of the last code seen; the code-level checks run only on the first row of each code,
    // which the ORDER BY keeps together.
    int code = 0;
    while (c.next()) {
        const auto& [place, board] = receivers[c.value(0).toInt()];
        const int ktaId = c.value(1).toInt();
        const QString kod = c.value(2).toString().trimmed();
        const QString where = QStringLiteral("kod %1").arg(Quoted(kod));
        if (ktaId != code) {
            code = ktaId;
            if (Dec(c, 3).isZero())
                add(FindingSeverity::Warning, FindingKind::ZeroQuantity, place, where,
                    QStringLiteral("Ilość ścieków wynosi 0."), QStringLiteral("Wpisz ilość albo usuń kod."),
                    ktaId);
            // The LEFT join gives a code with no indicator fees one row with a null owta_id; it is
            // warned about here and skipped below.
            if (c.value(4).isNull())
                add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, where,
                    QStringLiteral("Kod nie ma opłat za wskaźniki."),
                    QStringLiteral("Użyj polecenia \u201eGeneruj opłaty\u201d."), ktaId);
        }
        if (c.value(4).isNull())
            continue;
        const int indicator = c.value(5).toInt();
        const QString key = QStringLiteral("%1|%2").arg(indicator).arg(board);
        if (!units.contains(key))
            units.insert(key, Decimal::fromDouble(GetStawkaWskTA(cn_, indicator, board, rok_)));
        const QString row = where + QStringLiteral(", wskaźnik %1").arg(Quoted(c.value(6)));
        const QString todo = QStringLiteral("Uruchom \u201ePrzelicz\u201d opłat kodu.");
        // The coefficient is compared only when the rate matched, because a rate finding already
        // asks for a recalculation of the code's fees.
        if (!rateDiffers(place, row, units.value(key).toVariant(), Dec(c, 7), todo, ktaId,
                         c.value(4).toInt())) {
            // The present coefficient comes from GetWspRoznScWsk for the indicator and the trimmed
            // code text.
            const Decimal coefficient = Decimal::fromDouble(GetWspRoznScWsk(cn_, indicator, kod));
            if (coefficient != Dec(c, 8))
                add(FindingSeverity::Error, FindingKind::CoefficientChanged, place, row,
                    QStringLiteral("Współczynnik różnicujący %1 różni się od obecnego: %2.")
                        .arg(RateText(Dec(c, 8)), RateText(coefficient)),
                    todo, ktaId, c.value(4).toInt());
        }
    }

    // Rain rows by the code of the kind of area.
    QSqlQuery r = cn_.run(
        QStringLiteral(
            "SELECT oor_osc_id, oor_id, s.sotd_nazwa, oor_jedn_st_opl, (SELECT FIRST 1 x.sotd_kwota FROM "
            "so_tabela_d x WHERE x.sotd_rok_id = ? AND x.sotd_kod = s.sotd_kod ORDER BY x.sotd_f_aktualny "
            "DESC, x.sotd_id) FROM oplaty_opady_roztopy INNER JOIN odbiorniki_sc ON osc_id = oor_osc_id "
            "INNER JOIN so_tabela_d s ON s.sotd_id = oor_sotd_id WHERE osc_z_id = ? ORDER BY oor_osc_id, "
            "s.sotd_poz_wydr"),
        {rok_, zId_});
    // Inner joins give rows only for rain entries whose area kind exists. The present amount is
    // matched by sotd_kod in the rate year, and each row is keyed by its own id.
    while (r.next())
        rateDiffers(receivers[r.value(0).toInt()].first,
                    QStringLiteral("wody opadowe i roztopowe, %1").arg(Quoted(r.value(2))), r.value(4),
                    Dec(r, 3), QStringLiteral("Uruchom \u201ePrzelicz opłaty\u201d wód opadowych."), 0,
                    r.value(1).toInt());
}

// Checks waste sites: their two permit slots, whether they hold stored waste, and each stored
// waste's mass, days, unit rate and coefficient.
void Checker::waste() {
    // Column 2 is the status of the instruction decision and columns 3 to 6 that decision. Column
    // 7 is the status of the authorisation and columns 8 to 11 that authorisation. Column 12
    // counts the stored waste.
    QSqlQuery q = cn_.run(
        QStringLiteral(
            "SELECT skod_id, skod_adres, skod_sdcodpd_decyzja_id, skod_dcodpd_decyzja_id, d.dcodpd_numer, "
            "d.dcodpd_term_obow_0, d.dcodpd_term_obow_1, skod_sdcodpd_zezwolenie_id, "
            "skod_dcodpd_zezwolenie_id, p.dcodpd_numer, p.dcodpd_term_obow_0, p.dcodpd_term_obow_1, "
            "(SELECT COUNT(*) FROM odpady WHERE odpd_skod_id = skod_id) FROM skladowiska_odpd LEFT OUTER "
            "JOIN decyzje_odpd d ON d.dcodpd_id = skod_dcodpd_decyzja_id LEFT OUTER JOIN decyzje_odpd p ON "
            "p.dcodpd_id = skod_dcodpd_zezwolenie_id WHERE skod_z_id = ? ORDER BY skod_id"),
        {zId_});
    QHash<int, Place> sites;
    while (q.next()) {
        const Place place{QStringLiteral("Składowanie odpadów, składowisko %1").arg(Quoted(q.value(1))),
                          FindingWindow::Waste, q.value(0).toInt()};
        sites.insert(place.key, place);
        permit(place, QStringLiteral("decyzja zatwierdzająca instrukcję"), q.value(2).toInt() == kSdcodpdJest,
               q.value(2).toInt() == kSdcodpdNieMa, q, 3);
        permit(place, QStringLiteral("zezwolenie"), q.value(7).toInt() == kSdcodpdJest,
               q.value(7).toInt() == kSdcodpdNieMa, q, 8);
        // A warning only; the permit checks of the site have already run.
        if (q.value(12).toInt() == 0)
            add(FindingSeverity::Warning, FindingKind::NoFeeRows, place, QString(),
                QStringLiteral("Składowisko nie ma odpadów składowanych."),
                QStringLiteral("Dodaj odpady albo usuń składowisko."));
    }
    // Stored waste: mass and days, the unit rate of its code (a mixed waste with components: their
    // highest present rate) and the coefficient of the site's present legal status.
    QSqlQuery w = cn_.run(
        QStringLiteral(
            "SELECT odpd_skod_id, odpd_id, s.sotl_kod, odpd_masa, odpd_liczba_dob, skod_wrodpd_id, "
            "odpd_jedn_st_opl, "
            "odpd_wsp_rozn, wrodpd_wartosc, (SELECT COUNT(*) FROM odpady_skladowe WHERE odpdsk_odpd_id = "
            "odpd_id), "
            "(SELECT FIRST 1 x.sotl_jedn_st_opl FROM so_tabela_l x WHERE x.sotl_rok_id = ? AND x.sotl_kod = "
            "s.sotl_kod ORDER BY x.sotl_f_aktualny DESC, x.sotl_id), (SELECT MAX((SELECT FIRST 1 "
            "x.sotl_jedn_st_opl "
            "FROM so_tabela_l x INNER JOIN so_tabela_l c ON c.sotl_kod = x.sotl_kod WHERE c.sotl_id = "
            "odpdsk_sotl_id AND x.sotl_rok_id = ? ORDER BY x.sotl_f_aktualny DESC, x.sotl_id)) FROM "
            "odpady_skladowe "
            "WHERE odpdsk_odpd_id = odpd_id) FROM odpady INNER JOIN skladowiska_odpd ON skod_id = "
            "odpd_skod_id INNER "
            "JOIN wsp_rozn_odpd ON wrodpd_id = skod_wrodpd_id INNER JOIN so_tabela_l s ON s.sotl_id = "
            "odpd_sotl_id "
            "WHERE skod_z_id = ? ORDER BY odpd_skod_id, odpd_tsodpd_id, odpd_id"),
        {rok_, rok_, zId_});
    // Per waste: mass is column 3, days column 4 and the site's legal status column 5. Stored rate
    // and coefficient are columns 6 and 7, and the status's present coefficient column 8. Column 9
    // counts components, column 10 is the present rate of the waste's own code, and column 11 the
    // highest present component rate.
    while (w.next()) {
        const Place& place = sites[w.value(0).toInt()];
        const int odpdId = w.value(1).toInt();
        const QString where = QStringLiteral("odpad %1").arg(w.value(2).toString().trimmed());
        // Zero mass takes precedence; zero days are reported only when the mass is nonzero and the
        // site is not legal, so each waste gets at most one of these warnings.
        if (Dec(w, 3).isZero())
            add(FindingSeverity::Warning, FindingKind::ZeroQuantity, place, where,
                QStringLiteral("Masa odpadu wynosi 0."), QStringLiteral("Wpisz masę albo usuń odpad."), 0,
                odpdId);
        else if (w.value(5).toInt() != WasteKeys::SkladowanieLegalne && Dec(w, 4).isZero())
            add(FindingSeverity::Warning, FindingKind::ZeroQuantity, place, where,
                QStringLiteral("Liczba dób wynosi 0, a składowisko nie jest legalne: opłata wynosi 0."),
                QStringLiteral("Wpisz liczbę dób składowania."), 0, odpdId);
        // A waste with components is compared with the highest present rate among them. If none of
        // them has a rate in the rate year, MAX yields null and rateDiffers reports the rate as
        // missing.
        const bool mixed = w.value(9).toInt() > 0;
        const QString todo = mixed ? QStringLiteral("Zapisz ponownie składniki odpadu.")
                                   : QStringLiteral("Usuń odpad i dodaj go ponownie.");
        rateDiffers(place, where, mixed ? w.value(11) : w.value(10), Dec(w, 6), todo, 0, odpdId);
        // The stored coefficient must equal the value of the site's present legal status. This is
        // checked even when the rate was already reported.
        if (Dec(w, 7) != Dec(w, 8))
            add(FindingSeverity::Error, FindingKind::CoefficientChanged, place, where,
                QStringLiteral(
                    "Współczynnik %1 różni się od współczynnika obecnego statusu prawnego składowiska: %2.")
                    .arg(RateText(Dec(w, 7)), RateText(Dec(w, 8))),
                QStringLiteral("Wybierz ponownie status prawny składowiska i zapisz je."), 0, odpdId);
    }
}

// Reports voivodeships that would need a summary but have none, stored summary items that differ
// from the fee tables, and summaries with nothing to pay.
void Checker::summaries() {
    QHash<int, QString> names;
    {
        // Voivodeships with places and no summary, as the summary window offers them.
        TdmfZest dm(cn_);
        // The data module's voivodeship query, opened for this statement, supplies the ids and
        // names; the braces release the module once they are read.
        Query& woj = *dm.content<TdmfZestZb>().qryZZbWoj();
        woj.setParam(QStringLiteral("z_id"), zId_);
        woj.open();
        for (woj.first(); !woj.eof(); woj.next())
            names.insert(int(woj.fieldByName(QStringLiteral("woj_id")).asInteger()),
                         woj.fieldByName(QStringLiteral("woj_nazwa")).asString().trimmed());
    }
    // A voivodeship whose summary would have every section at or below the 400 zł threshold has
    // nothing to pay and needs no summary.
    QHash<int, QString> lines; // template key → printed number
    {
        // Printed numbers of all item templates, since ObliczSumyZZb receives amounts paired with
        // printed numbers.
        QSqlQuery t = cn_.run(QStringLiteral("SELECT spzzb_id, spzzb_lp_wydr FROM szablony_poz_zzb"));
        while (t.next())
            lines.insert(t.value(0).toInt(), t.value(1).toString());
    }
    // Sorted because QHash order is unspecified, so missing-summary findings appear in voivodeship
    // id order.
    QList<int> missing = names.keys();
    std::sort(missing.begin(), missing.end());
    for (const int wojId : missing) {
        // The message shows total, the plain sum of all table amounts, while whether to report
        // rests on the suma that ObliczSumyZZb returns.
        Decimal total;
        QList<std::pair<QString, Decimal>> amounts;
        for (const auto& [key, amount] : TdmfZestZb::KwotyZTabel(cn_, zId_, wojId)) {
            total += amount;
            amounts.append({lines.value(key), amount});
        }
        if (!ObliczSumyZZb(amounts).suma.isZero())
            add(FindingSeverity::Error, FindingKind::SummaryMissing,
                {QStringLiteral("Zestawienie zbiorcze, województwo %1").arg(names.value(wojId)),
                 FindingWindow::Summary, 0},
                QString(),
                QStringLiteral("Brak zestawienia zbiorczego, a opłaty w tym województwie wynoszą %1.")
                    .arg(Money(total)),
                QStringLiteral("Dodaj zestawienie zbiorcze województwa i pobierz kwoty."));
    }

    // Existing summaries of the statement; each becomes a place keyed by its own id.
    QSqlQuery s =
        cn_.run(QStringLiteral("SELECT zzb_id, zzb_woj_id, woj_nazwa FROM zestawienia_zbiorcze INNER JOIN "
                               "wojewodztwa ON woj_id = zzb_woj_id WHERE zzb_z_id = ? ORDER BY zzb_woj_id"),
                {zId_});
    while (s.next()) {
        const Place place{
            QStringLiteral("Zestawienie zbiorcze, województwo %1").arg(s.value(2).toString().trimmed()),
            FindingWindow::Summary, s.value(0).toInt()};
        // This lines map shadows the outer one and holds the printed number plus the quoted label,
        // used in item locations.
        QHash<int, std::pair<int, Decimal>> items; // template key → item key, amount
        QHash<int, QString> lines;
        QList<std::pair<QString, Decimal>> amounts;
        QSqlQuery i = cn_.run(
            QStringLiteral("SELECT pzzb_spzzb_id, pzzb_id, pzzb_wys_oplaty, spzzb_lp_wydr, "
                           "spzzb_etykieta_frm FROM pozycje_zzb INNER JOIN szablony_poz_zzb ON "
                           "spzzb_id = pzzb_spzzb_id WHERE pzzb_zzb_id = ? ORDER BY spzzb_poz_wydruku"),
            {place.key});
        while (i.next()) {
            items.insert(i.value(0).toInt(), {i.value(1).toInt(), Dec(i, 2)});
            lines.insert(i.value(0).toInt(),
                         i.value(3).toString().trimmed() + QLatin1Char(' ') + Quoted(i.value(4)));
            // The threshold test at the end uses these stored item amounts, not amounts recomputed
            // from the tables.
            amounts.append({i.value(3).toString(), Dec(i, 2)});
        }
        // A mapped item that is not what "Pobierz kwoty" would write: a fee table changed after the
        // amounts were taken, or an amount was typed into the item by hand.
        for (const auto& [key, amount] : TdmfZestZb::KwotyZTabel(cn_, zId_, s.value(1).toInt())) {
            const auto item = items.constFind(key);
            // Equal amounts give no finding; a difference is only a warning and points at the item
            // id.
            if (item == items.cend() || item->second == amount)
                continue;
            add(FindingSeverity::Warning, FindingKind::SummaryDiffers, place,
                QStringLiteral("pozycja %1").arg(lines.value(key)),
                QStringLiteral(
                    "Pozycja ma %1, a z tabel opłat wynika %2: tabele zmieniono po \u201ePobierz kwoty\u201d "
                    "albo kwotę wpisano ręcznie.")
                    .arg(Money(item->second), Money(amount)),
                QStringLiteral(
                    "Uruchom \u201ePobierz kwoty\u201d (zastąpi kwotę wpisaną ręcznie); poprawkę wpisz w "
                    "pozycji, której \u201ePobierz kwoty\u201d nie wypełnia."),
                0, item->first);
        }
        // An Information finding, so it sorts after errors and warnings only if the severity enum
        // orders it that way.
        if (ObliczSumyZZb(amounts).suma.isZero())
            add(FindingSeverity::Information, FindingKind::BelowThreshold, place, QString(),
                QStringLiteral(
                    "Żadna sekcja nie przekracza 400 zł: w tym województwie nie ma nic do zapłaty."),
                QStringLiteral("Sprawdź, czy wszystkie opłaty województwa są ujęte."));
    }
}

} // namespace

// Throws DataError for an unknown statement before any check runs. The stable sort orders by the
// integer value of the severity and keeps the check order within each severity.
QList<Finding> CheckStatement(Connection& cn, int zId) {
    Checker checker(cn, zId);
    checker.air();
    checker.water();
    checker.sewage();
    checker.waste();
    checker.summaries();
    QList<Finding> findings = checker.findings;
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return int(a.severity) < int(b.severity); });
    return findings;
}

// Information breaks out of the switch to the final return, which also serves any value outside
// the three enumerators.
QString SeverityGroupTitle(FindingSeverity severity) {
    switch (severity) {
    case FindingSeverity::Error:
        return QStringLiteral("Błędy");
    case FindingSeverity::Warning:
        return QStringLiteral("Ostrzeżenia");
    case FindingSeverity::Information:
        break;
    }
    return QStringLiteral("Informacje");
}
