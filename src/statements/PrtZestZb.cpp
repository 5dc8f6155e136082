/*
 * Builds the printouts of a statement as a whole: the collective summary of one voivodeship, and
 * the list of annex 2 places of one voivodeship. Both forms derive from TprtStatementForm, which
 * answers the head variables from the entity, year and half-year that callers set on it. Each form
 * sets its main query's SQL in its constructor and takes its keys as query parameters through its
 * setter. layout() describes the bands and cells, whose bracketed names are filled per row.
 * AddSummaryPrintouts reads the entity and the year names once, then appends the forms for each
 * matching voivodeship to the caller's list.
 */
#include "statements/PrtZestZb.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"
#include "statements/Zal2Lists.h"

#include <QSqlQuery>

// Matches head variable names exactly; Rok and Polrocze stay empty strings until SetRokPolrocze is
// called.
QVariant TprtStatementForm::reportVariable(const QString& name) const {
    if (name == QLatin1String("Rok"))
        return rok_;
    if (name == QLatin1String("Polrocze"))
        return polrocze_;
    if (name == QLatin1String("PdmNazwa"))
        return podmiot_.nazwa;
    if (name == QLatin1String("PdmAdres"))
        return podmiot_.adres;
    if (name == QLatin1String("PdmRegon"))
        return podmiot_.regon;
    if (name == QLatin1String("PdmTelFaks"))
        return podmiot_.telefonFaks;
    // Any other name falls through to an invalid QVariant.
    return QVariant();
}

TprtZestZb::TprtZestZb(Connection& connection, QObject* parent) : TprtStatementForm(connection, parent) {
    setCaption(QStringLiteral("Zestawienie zbiorcze "));
    // The items come joined with their template, ordered by print position and then by item key,
    // so items sharing a position keep a fixed order; zzb_id stays unbound until SetZestZb.
    qryMain().setSql(
        QStringLiteral("SELECT pzzb_id, pzzb_zzb_id, pzzb_spzzb_id, pzzb_wys_oplaty, spzzb_id, "
                       "spzzb_lp_wydr, spzzb_etykieta_frm, "
                       "spzzb_etykieta_prt, spzzb_kod_tabeli, spzzb_poz_wydruku, spzzb_f_aktualny, spzzb_lp "
                       "FROM pozycje_zzb "
                       "INNER JOIN szablony_poz_zzb ON spzzb_id = pzzb_spzzb_id WHERE pzzb_zzb_id = :zzb_id "
                       "ORDER BY spzzb_poz_wydruku ASC, pzzb_id"));
    qryMain().field(QStringLiteral("pzzb_wys_oplaty")).setDisplayFormat(QStringLiteral("0.00,"));
}

// The summary key chooses which items the main query returns; it is bound as the zzb_id parameter.
void TprtZestZb::SetZestZb(int zzbId) {
    qryMain().setParam(QStringLiteral("zzb_id"), zzbId);
}

// The layout is built in order: header lines, the form head with its long and short titles, the
// column headings, one detail band per item, the notes and signatures as summary bands, then the
// page footer.
ReportLayout TprtZestZb::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    ReportParts::AddFormHead(
        l,
        QStringLiteral(
            "WYKAZ ZAWIERAJĄCY ZBIORCZE ZESTAWIENIE INFORMACJI O ZAKRESIE KORZYSTANIA ZE ŚRODOWISKA ORAZ O "
            "WYSOKOŚCI NALEŻNYCH OPŁAT "),
        QStringLiteral(
            "ZBIORCZE ZESTAWIENIE INFORMACJI O ZAKRESIE KORZYSTANIA ZE ŚRODOWISKA ORAZ O WYSOKOŚCI "
            "NALEŻNYCH OPŁAT "));
    // The widths add up to 190 (12 + 118 + 25 + 35). The same columns feed both the headings and
    // the detail row, so their cells line up.
    const ReportColumns cols{{12, 118, 25, 35}};
    ReportParts::AddColumnHeadings(l, cols,
                                   {QStringLiteral("Lp."), QStringLiteral("Rodzaj korzystania ze środowiska"),
                                    QStringLiteral("Kod tabeli"), QStringLiteral("Wielkość opłaty ")});
    auto row = TableRow(cols,
                        {QStringLiteral("[SPZZB_LP_WYDR]"), QStringLiteral("[SPZZB_ETYKIETA_PRT]"),
                         QStringLiteral("[SPZZB_KOD_TABELI]"), QStringLiteral("[PZZB_WYS_OPLATY]")},
                        6, Qt::AlignLeft | Qt::AlignVCenter, ReportFont{9, false, false});
    // The number and the fee are right-aligned so their digits line up, and the table code is
    // centred; the name keeps the row's left alignment.
    row[0].align = Qt::AlignRight | Qt::AlignVCenter;
    row[2].align = Qt::AlignCenter;
    row[3].align = Qt::AlignRight | Qt::AlignVCenter;
    l.addBand(BandKind::Detail, 6).cells = row;

    // The notes and the instruction under the table, in the smaller type.
    const QStringList notes = {
        QStringLiteral("Objaśnienia:"),
        QStringLiteral(
            "1) Wypełnia się w każdym przypadku przedkładania któregokolwiek z wykazów zawartych w "
            "załącznikach nr 2-5."),
        QStringLiteral(
            "2) Należy podać rok, którego dotyczy wykaz. W przypadku przedkładania wykazu za okres "
            "półrocza należy dodatkowo podać, którego półrocza dotyczy."),
        QStringLiteral(
            "3) Oznaczenie literowe tabel w załącznikach nr 2-5; należy podkreślić kod tej tabeli, którą "
            "dany podmiot korzystający ze środowiska wypełnił."),
        QStringLiteral(
            "4) Zaokrągla się do pełnych złotych w ten sposób, że końcówkę kwoty mniejszą niż 50 groszy "
            "pomija się, a końcówkę kwoty wynoszącą 50 i więcej groszy podwyższa się do pełnych złotych."),
        QStringLiteral("5) Kody rodzajów ścieków wprowadzanych do wód lub do ziemi:"),
        QStringLiteral(
            "a) ścieki bytowe, z wyłączeniem ścieków bytowych wchodzących w skład ścieków komunalnych, "
            "ścieków przemysłowych lub ścieków innych niż ścieki komunalne albo ścieki przemysłowe, "),
        QStringLiteral(
            "b) ścieki komunalne inne niż ścieki bytowe wprowadzane urządzeniami służącymi do realizacji "
            "zadań własnych gminy w zakresie kanalizacji i oczyszczania ścieków komunalnych,"),
        QStringLiteral("c) ścieki przemysłowe wprowadzane z urządzeń innych niż wymienione w lit. b,"),
        QStringLiteral("d) ścieki inne niż wymienione w lit. a-c. "),
        QStringLiteral(
            "6) Suma opłat za poszczególne rodzaje korzystania ze środowiska, określonych w wierszach I, "
            "II, III i IV; nie wlicza się do niej opłat z tytułu tych rodzajów korzystania ze środowiska, "
            "których półroczna wysokość nie przekracza 400 zł."),
        QStringLiteral("Pouczenie:"),
        QStringLiteral("Zawarte w wykazie informacje o wysokości należnych opłat stanowią podstawę do "
                       "wystawienia tytułu "
                       "wykonawczego, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
                       "egzekucyjnym w "
                       "administracji (Dz. U. z 2005 r. Nr 229, poz. 1954, z 2006 r. Nr 104, poz. 708 i 711, "
                       "Nr 133, poz. 935, "
                       "Nr 157, poz. 1119 i Nr 187, poz. 1381, z 2007 r. Nr 89, poz. 589, Nr 115, poz. 794, "
                       "Nr 176, poz. 1243 i "
                       "Nr 192, poz. 1378, z 2008 r. Nr 209, poz. 1318 oraz z 2009 r. Nr 3, poz. 11 i Nr 39, "
                       "poz. 308)."),
    };
    const ReportFont small{7, false, false};
    // An empty summary band of height 3 separates the table from the notes.
    l.addBand(BandKind::Summary, 3);
    for (const QString& note : notes) {
        // A line is set in bold when it ends with a colon, except the note starting with '5',
        // which also ends with a colon but is a numbered note. So "Objaśnienia:" is bold at offset
        // 1, while "5) Kody ... do ziemi:" stays plain at offset 0.
        const bool heading = note.endsWith(QLatin1Char(':')) && !note.startsWith(QLatin1Char('5'));
        ReportBand& band = l.addBand(BandKind::Summary, 3.5);
        band.cells.push_back(TextCell(0, heading ? 1 : 0, l.contentWidth(), 3.5, note,
                                      Qt::AlignLeft | Qt::AlignTop, ReportFont{7, heading, false}));
    }
    ReportBand& signatures = l.addBand(BandKind::Summary, 22);
    // The signature band is split into three equal columns, each cell inset 5 on both sides. With
    // a content width of 190, each third is about 63.33, and the second dotted line starts at
    // 68.33 with a width of 53.33.
    const double third = l.contentWidth() / 3;
    const QStringList captions = {
        QStringLiteral("(data)"), QStringLiteral("(podpis osoby wypełniającej) "),
        QStringLiteral("(podpis osoby upoważnionej\ndo reprezentowania podmiotu) ")};
    for (int i = 0; i < captions.size(); ++i) {
        // The dotted line sits from 10 to 14, aligned to the bottom, and its caption starts at 14,
        // aligned to the top, so the two meet. The caption cell is 7 high because the third
        // caption breaks onto two lines.
        signatures.cells.push_back(TextCell(i * third + 5, 10, third - 10, 4,
                                            QStringLiteral("........................................"),
                                            Qt::AlignHCenter | Qt::AlignBottom, small));
        signatures.cells.push_back(TextCell(i * third + 5, 14, third - 10, 7, captions.at(i),
                                            Qt::AlignHCenter | Qt::AlignTop, small));
    }
    ReportParts::AddPageFooter(l);
    return l;
}

// The SQL comes from Zal2MiejscaSql; SetZestWoj binds its z_id and woj_id parameters.
TprtZal2::TprtZal2(Connection& connection, QObject* parent) : TprtStatementForm(connection, parent) {
    setCaption(QStringLiteral("Załącznik 2"));
    qryMain().setSql(Zal2MiejscaSql());
}

void TprtZal2::SetZestWoj(int zId, int wojId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
    qryMain().setParam(QStringLiteral("woj_id"), wojId);
}

ReportLayout TprtZal2::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    ReportParts::AddFormHead(
        l,
        QStringLiteral(
            "WYKAZ ZAWIERAJĄCY INFORMACJE O ILOŚCI I RODZAJACH GAZÓW LUB PYŁÓW WPROWADZANYCH DO POWIETRZA, "
            "DANE, NA PODSTAWIE KTÓRYCH OKREŚLONO TE ILOŚCI, ORAZ INFORMACJE O WYSOKOŚCI NALEŻNYCH OPŁAT"),
        QStringLiteral("WPROWADZANIE GAZÓW LUB PYŁÓW DO POWIETRZA "));
    // These widths also add up to 190 (12 + 88 + 45 + 45), the same total as the summary's.
    const ReportColumns cols{{12, 88, 45, 45}};
    ReportParts::AddColumnHeadings(
        l, cols,
        {QStringLiteral("Lp."), QStringLiteral("Adres"), QStringLiteral("Gmina"), QStringLiteral("Powiat")});
    auto row = TableRow(cols,
                        {QStringLiteral("[LINE#]"), QStringLiteral("[ADRES]"), QStringLiteral("[GMINA]"),
                         QStringLiteral("[POW_NAZWA]")},
                        6, Qt::AlignLeft | Qt::AlignVCenter, ReportFont{9, false, false});
    // [LINE#] is not a column of the query; its cell is centred, unlike the other cells.
    row[0].align = Qt::AlignCenter;
    l.addBand(BandKind::Detail, 6).cells = row;
    ReportParts::AddPageFooter(l);
    return l;
}

void AddSummaryPrintouts(Connection& connection, const StatementPrintoutRequest& request,
                         std::vector<StatementPrintout>& printouts) {
    // The entity is looked up once and copied into every form appended below.
    const TdmfZest dm(connection);
    const TrPodmiot podmiot = dm.PodmiotZestawienia(request.zId);
    QString rok;
    QString polrocze;
    // This query gets the year and half-year names. If the statement row is not found, both names
    // stay empty and each form prints them blank.
    QSqlQuery names = connection.run(
        QStringLiteral("SELECT rok_nazwa, pr_nazwa FROM zestawienia INNER JOIN lata ON rok_id = z_rok_id "
                       "INNER JOIN polrocza ON pr_id = z_pr_id WHERE z_id = ?"),
        {request.zId});
    if (names.next()) {
        rok = names.value(0).toString();
        polrocze = names.value(1).toString();
    }
    // Every voivodeship with a summary or with places of annex 2.
    QSqlQuery voivodeships = connection.run(
        QStringLiteral(
            "SELECT woj_id, woj_nazwa, (SELECT MIN(zzb_id) FROM zestawienia_zbiorcze WHERE zzb_z_id "
            "= ? AND zzb_woj_id = woj_id) FROM wojewodztwa WHERE (? = 0 OR woj_id = ?) AND (EXISTS "
            "(SELECT 1 FROM zestawienia_zbiorcze WHERE zzb_z_id = ? AND zzb_woj_id = woj_id) OR "
            "EXISTS (SELECT 1 FROM v_z2_mca_korzyst v WHERE v.z_id = ? AND v.woj_id = "
            "wojewodztwa.woj_id)) ORDER BY woj_identyfikator, woj_id"),
        {request.zId, request.wojId, request.wojId, request.zId, request.zId});
    // The parameters bind, in order, zId, wojId twice, and zId twice. A wojId of 0 passes every
    // voivodeship, and any other value passes only that one. The third column is the smallest
    // summary key of the voivodeship, or NULL when it has no summary. Rows come ordered by
    // woj_identyfikator and then woj_id.
    while (voivodeships.next()) {
        const int wojId = voivodeships.value(0).toInt();
        const QString woj = voivodeships.value(1).toString().trimmed();
        // A voivodeship with annex 2 places but no summary gets only the annex printout. Every
        // listed voivodeship gets an annex printout, even one whose summary has no places.
        if (!voivodeships.value(2).isNull()) {
            auto summary = std::make_unique<TprtZestZb>(connection);
            summary->SetZestZb(voivodeships.value(2).toInt());
            summary->SetPodmiot(podmiot);
            summary->SetRokPolrocze(rok, polrocze);
            // The title trims the caption, so "Zestawienie zbiorcze " loses its trailing space
            // before " - " and the trimmed voivodeship name are added. The form's ownership moves
            // into the printout entry.
            printouts.push_back(StatementPrintout{summary->caption().trimmed() + QStringLiteral(" - ") + woj,
                                                  std::move(summary)});
        }
        auto annex = std::make_unique<TprtZal2>(connection);
        annex->SetZestWoj(request.zId, wojId);
        annex->SetPodmiot(podmiot);
        annex->SetRokPolrocze(rok, polrocze);
        printouts.push_back(
            StatementPrintout{annex->caption().trimmed() + QStringLiteral(" - ") + woj, std::move(annex)});
    }
}
