#pragma once

#include <QList>
#include <QString>

class Connection;

// The window in which a finding can be put right: the window behind a button of the statement window.
enum class FindingWindow {
    None,
    TableA,
    TableB,
    TableC,
    TableD,
    UndergroundWater,
    SurfaceWater,
    Sewage,
    Waste,
    Summary,
};

enum class FindingSeverity { Error, Warning, Information };

// What the check looks for, one name per kind of finding.
namespace FindingKind {
// The permit status says there is a permit (or two) but none is bound.
inline const QString PermitNotBound = QStringLiteral("permit-not-bound");
// A permit is bound although the status says there is none.
inline const QString PermitNotExpected = QStringLiteral("permit-not-expected");
// The bound permit is not valid for the whole half-year of the statement.
inline const QString PermitOutOfPeriod = QStringLiteral("permit-out-of-period");
// A fee row, or all fee rows of a place, with a quantity of 0.
inline const QString ZeroQuantity = QStringLiteral("zero-quantity");
// A place with no fee rows.
inline const QString NoFeeRows = QStringLiteral("no-fee-rows");
// A unit rate other than the present rate of the rate year for the same code.
inline const QString RateChanged = QStringLiteral("rate-changed");
// A coefficient other than that of the present water board or legal status.
inline const QString CoefficientChanged = QStringLiteral("coefficient-changed");
// A voivodeship with something to pay (a section above the 400 zł threshold) but no collective summary.
inline const QString SummaryMissing = QStringLiteral("summary-missing");
// A mapped summary item that is not what "Pobierz kwoty" would write now.
inline const QString SummaryDiffers = QStringLiteral("summary-differs");
// A voivodeship whose sections are all at or below the 400 zł threshold.
inline const QString BelowThreshold = QStringLiteral("below-threshold");
} // namespace FindingKind

// One thing found: where it is, what is wrong and what to do. The keys say which rows to show in the
// window: the place in its upper list (installation, Table B or C place, intake, receiver, site,
// summary), the row under it that holds the fee row (source, engine type, code row) and the fee row
// (substance, fee row, indicator row, waste row, summary item); 0 where there is none.
struct Finding {
    FindingSeverity severity = FindingSeverity::Warning;
    QString kind;
    QString where;
    QString what;
    QString todo;
    FindingWindow window = FindingWindow::None;
    int placeKey = 0;
    int groupKey = 0;
    int rowKey = 0;
};

// Checks statement `zId` before it is filed; nothing is written. Errors come first, then warnings,
// then information, each in the order of the statement window's buttons. A failing query throws
// DataError.
QList<Finding> CheckStatement(Connection& cn, int zId);

// The severities in the order their findings are listed, and the title of each group of findings:
// "Błędy", "Ostrzeżenia", "Informacje".
inline constexpr FindingSeverity kSeverities[] = {FindingSeverity::Error, FindingSeverity::Warning,
                                                  FindingSeverity::Information};
QString SeverityGroupTitle(FindingSeverity severity);
