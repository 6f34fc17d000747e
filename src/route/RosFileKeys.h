/*
 * Ties the plain key lines of the route file's sections to the route's fields. Each row pairs a
 * key text with a function that, given a route, returns a typed pointer to one field. The reader
 * maps the upper-cased keys to the rows, calls that function on the route being filled and
 * converts by the pointer's type, refined by ReadAs. It keeps the address of each row, so the
 * tables must live as long as the program. Comma-separated list lines go through DatList_Set
 * instead.
 */
#pragma once
// The key lines of the route data file's setting sections, in written order: each key with
// its field and the form the writer gives its value. The reader converts a value by the
// type of its field.
#include "route/RosData.h"

#include <algorithm>
#include <span>
#include <variant>

namespace rosfile {

using FieldRef = std::variant<Integer*, Long*, Byte*, float*, double*, QString*>;

// Concerns writing alone: applyKey converts a value without looking at its form.
enum class Form {
  Trimmed,     // without blanks at the ends; numbers as plain text
  Text,        // exactly as held
  PrintNumber, // " 12 " or "-1 ": sign place, digits, one blank
};

// applyKey heeds these by field type: text fields look only at NumberText, whole-number fields at
// WholeNumber, AtLeast1 and Digits, and floating fields at none.
enum class ReadAs {
  Number,      // the leading number of the value
  WholeNumber, // the whole value must be a number; otherwise the field is left alone
  // Raised after storing, so 0 or -5 becomes 1; a number too large for the field is refused first
  // and the old value stays.
  AtLeast1,    // the leading number, at least 1
  Digits,      // the leading number held to 0..kMaxCalcDigits, the settings' digit lists
  NumberText,  // a number kept as its text
};

// The largest digit counts the settings dialogs offer: the calculation settings' digit
// lists and a station-name prefix's number width.
inline constexpr int kMaxCalcDigits = 3;
// Prefix widths arrive as the KETA list of [SKMSET], not through a row here, so no ReadAs applies
// this limit.
inline constexpr int kMaxPrefixDigits = 10;

// A digit setting of the calculation settings as a route holds it: held to 0..kMaxCalcDigits.
template <typename T>
constexpr T CalcDigits(T digits) {
  // T is spelled out because the limits are int while the digits may be Integer, and clamp could
  // not deduce one type from both. 5 gives 3, -1 gives 0, 2 stays 2.
  return std::clamp<T>(digits, 0, kMaxCalcDigits);
}

struct KeyDef {
  const char* key;
  // A plain function pointer, so a constant table needs no route; the pointer it returns belongs
  // to the route passed in.
  FieldRef (*field)(RosData&);
  Form form = Form::Trimmed;
  // Rows are filled by position, so a row that sets this must also spell out its form, even
  // Form::Trimmed.
  ReadAs read = ReadAs::Number;
};

using Keys = std::span<const KeyDef>;

// The lambda captures nothing and so converts to KeyDef's function pointer. The member's own type
// picks the FieldRef alternative; a type without one does not compile.
#define QX_FIELD(expr) [](RosData& r) -> FieldRef { return &r.expr; }
// Works only inside a template whose parameter B is a pointer to a RosData member: with B =
// &RosData::ZLT_PRN, PFILE yields &r.ZLT_PRN.PFILE.
#define QX_BLOCK(expr) [](RosData& r) -> FieldRef { return &(r.*B).expr; }

// Also serves [DORYO]. DANKKOU must stay a plain number: a committed read turns 999 into 0
// afterwards, and Digits would already have cut it to 3.
inline constexpr KeyDef kCalcSet[] = {
    {"KEIHOU", QX_FIELD(KEIHOU)},         {"SOKKETA", QX_FIELD(SOKKETA), Form::Trimmed, ReadAs::Digits},
    {"DANKETA", QX_FIELD(DANKETA), Form::Trimmed, ReadAs::Digits},       {"HEIKETA", QX_FIELD(HEIKETA), Form::Trimmed, ReadAs::Digits},
    {"DORKETA", QX_FIELD(DORKETA), Form::Trimmed, ReadAs::Digits},       {"ZAKETA", QX_FIELD(ZAKETA), Form::Trimmed, ReadAs::Digits},
    {"DANKKOU", QX_FIELD(DANKKOU)},       {"JHANKETA", QX_FIELD(JHANKETA), Form::Trimmed, ReadAs::Digits},
    {"JCZUSIKETA", QX_FIELD(JCZUSIKETA), Form::Trimmed, ReadAs::Digits}, {"JZUSIKETA", QX_FIELD(JZUSIKETA), Form::Trimmed, ReadAs::Digits},
    {"JJUDANKETA", QX_FIELD(JJUDANKETA), Form::Trimmed, ReadAs::Digits}, {"JHEIKYOKETA", QX_FIELD(JHEIKYOKETA), Form::Trimmed, ReadAs::Digits},
    {"HEIRUD", QX_FIELD(HEIRUD)},         {"DORRUD", QX_FIELD(DORRUD)},
};

// The number in a key's brackets is the Arr1 index itself, counted from 1.
inline constexpr KeyDef kDatPrn[] = {
    {"KOUUPDOWN(1)", QX_FIELD(DAT_PRN.KOUUPDOWN[1])}, {"KOUUPDOWN(2)", QX_FIELD(DAT_PRN.KOUUPDOWN[2])},
    {"KOUPRN(1)", QX_FIELD(DAT_PRN.KOUPRN[1])},       {"KOUPRN(2)", QX_FIELD(DAT_PRN.KOUPRN[2])},
    {"KOUNAME(1)", QX_FIELD(DAT_PRN.KOUNAME[1])},     {"KOUNAME(2)", QX_FIELD(DAT_PRN.KOUNAME[2])},
    {"KOUNAMEOPT", QX_FIELD(DAT_PRN.KOUNAMEOPT)},     {"KOUNAMESPACE", QX_FIELD(DAT_PRN.KOUNAMESPACE)},
    {"HYODAI", QX_FIELD(DAT_PRN.HYODAI)},             {"TOPMAR", QX_FIELD(DAT_PRN.TOPMAR)},
    {"LFTMAR", QX_FIELD(DAT_PRN.LFTMAR)},             {"PAPERSIZE", QX_FIELD(DAT_PRN.PAPERSIZE)},
    {"ORIENT", QX_FIELD(DAT_PRN.ORIENT)},             {"PFILE", QX_FIELD(DAT_PRN.PFILE), Form::Text},
};

// ROSNAMEPRN is preset to 2 by a committed read to mark a missing key. WholeNumber keeps that mark
// when the value is no number; the reader then derives the setting from PFILE, 1 for DOR01.QXP or
// DOR012.QXP and 0 otherwise.
inline constexpr KeyDef kDorPrn[] = {
    {"SOKUPDOWN", QX_FIELD(DOR_PRN.SOKUPDOWN)},
    {"KOUUPDOWN(1)", QX_FIELD(DOR_PRN.KOUUPDOWN[1])}, {"KOUUPDOWN(2)", QX_FIELD(DOR_PRN.KOUUPDOWN[2])},
    {"KOUPRN(1)", QX_FIELD(DOR_PRN.KOUPRN[1])},       {"KOUPRN(2)", QX_FIELD(DOR_PRN.KOUPRN[2])},
    {"KOUNAME(1)", QX_FIELD(DOR_PRN.KOUNAME[1])},     {"KOUNAME(2)", QX_FIELD(DOR_PRN.KOUNAME[2])},
    {"KOUNAMEOPT", QX_FIELD(DOR_PRN.KOUNAMEOPT)},     {"KOUNAMESPACE", QX_FIELD(DOR_PRN.KOUNAMESPACE)},
    {"ZEROMODE", QX_FIELD(DOR_PRN.ZEROMODE)},
    {"HEAD(1)", QX_FIELD(DOR_PRN.HEAD[1]), Form::Text}, {"HEAD(2)", QX_FIELD(DOR_PRN.HEAD[2]), Form::Text},
    {"HEAD(3)", QX_FIELD(DOR_PRN.HEAD[3]), Form::Text}, {"HEAD(4)", QX_FIELD(DOR_PRN.HEAD[4]), Form::Text},
    {"HEAD(5)", QX_FIELD(DOR_PRN.HEAD[5]), Form::Text}, {"HEAD(6)", QX_FIELD(DOR_PRN.HEAD[6]), Form::Text},
    {"HEAD(7)", QX_FIELD(DOR_PRN.HEAD[7]), Form::Text}, {"HEAD(8)", QX_FIELD(DOR_PRN.HEAD[8]), Form::Text},
    {"HEAD(9)", QX_FIELD(DOR_PRN.HEAD[9]), Form::Text}, {"HEAD(10)", QX_FIELD(DOR_PRN.HEAD[10]), Form::Text},
    {"ROSNAMEPRN", QX_FIELD(DOR_PRN.ROSNAMEPRN), Form::Trimmed, ReadAs::WholeNumber},
    {"TOPMAR", QX_FIELD(DOR_PRN.TOPMAR)},             {"LFTMAR", QX_FIELD(DOR_PRN.LFTMAR)},
    {"PAPERSIZE", QX_FIELD(DOR_PRN.PAPERSIZE)},       {"ORIENT", QX_FIELD(DOR_PRN.ORIENT)},
    {"PFILE", QX_FIELD(DOR_PRN.PFILE), Form::Text},
};

inline constexpr KeyDef kDrsPrn[] = {
    {"KOUUPDOWN(1)", QX_FIELD(DRS_PRN.KOUUPDOWN[1])}, {"KOUUPDOWN(2)", QX_FIELD(DRS_PRN.KOUUPDOWN[2])},
    {"KOUPRN(1)", QX_FIELD(DRS_PRN.KOUPRN[1])},       {"KOUPRN(2)", QX_FIELD(DRS_PRN.KOUPRN[2])},
    {"KOUNAME(1)", QX_FIELD(DRS_PRN.KOUNAME[1])},     {"KOUNAME(2)", QX_FIELD(DRS_PRN.KOUNAME[2])},
    {"KOUNAMEOPT", QX_FIELD(DRS_PRN.KOUNAMEOPT)},     {"KOUNAMESPACE", QX_FIELD(DRS_PRN.KOUNAMESPACE)},
    {"ZEROMODE", QX_FIELD(DRS_PRN.ZEROMODE)},         {"HYODAI", QX_FIELD(DRS_PRN.HYODAI), Form::Text},
    {"TOPMAR", QX_FIELD(DRS_PRN.TOPMAR)},             {"LFTMAR", QX_FIELD(DRS_PRN.LFTMAR)},
    {"PAPERSIZE", QX_FIELD(DRS_PRN.PAPERSIZE)},       {"ORIENT", QX_FIELD(DRS_PRN.ORIENT)},
    {"PFILE", QX_FIELD(DRS_PRN.PFILE), Form::Text},
};

// KOUPRN is a single setting here, not a pair, so its key has no bracketed number.
inline constexpr KeyDef kDskPrn[] = {
    {"SOKUPDOWN", QX_FIELD(DSK_PRN.SOKUPDOWN)}, {"PLSOUT", QX_FIELD(DSK_PRN.PLSOUT)},
    {"KOUPRN", QX_FIELD(DSK_PRN.KOUPRN)},       {"ZEROMODE", QX_FIELD(DSK_PRN.ZEROMODE)},
    {"HYODAI", QX_FIELD(DSK_PRN.HYODAI)},       {"TOPMAR", QX_FIELD(DSK_PRN.TOPMAR)},
    {"LFTMAR", QX_FIELD(DSK_PRN.LFTMAR)},       {"PAPERSIZE", QX_FIELD(DSK_PRN.PAPERSIZE)},
    {"ORIENT", QX_FIELD(DSK_PRN.ORIENT)},       {"PFILE", QX_FIELD(DSK_PRN.PFILE), Form::Text},
    {"KUBLISTON", QX_FIELD(DSK_PRN.KUBLISTON), Form::PrintNumber},
};

// [KUBUN] before its lists.
inline constexpr KeyDef kKubun[] = {
    {"KIRIHOSE", QX_FIELD(KIRIHOSE), Form::PrintNumber},
    {"MORIHOSE", QX_FIELD(MORIHOSE), Form::PrintNumber},
    {"KUBCNT", QX_FIELD(KUBCNT), Form::PrintNumber},
};

// While reading, old style names in PFILE are replaced, MCV11.QXP by MCV21.QXP. applyKey
// recognizes the row by the exact text "PFILE", so the key's spelling matters.
inline constexpr KeyDef kMcvPrn[] = {
    {"KOUPRN", QX_FIELD(MCV_PRN.KOUPRN)},       {"ZEROMODE", QX_FIELD(MCV_PRN.ZEROMODE)},
    {"PLOTTYPE", QX_FIELD(MCV_PRN.PLOTTYPE)},   {"PLOTWIDTH", QX_FIELD(MCV_PRN.PLOTWIDTH)},
    {"TOPMAR", QX_FIELD(MCV_PRN.TOPMAR)},       {"LFTMAR", QX_FIELD(MCV_PRN.LFTMAR)},
    {"PAPERSIZE", QX_FIELD(MCV_PRN.PAPERSIZE)}, {"ORIENT", QX_FIELD(MCV_PRN.ORIENT)},
    {"PFILE", QX_FIELD(MCV_PRN.PFILE), Form::Text},
};

// The coordinate list and the centroid sheet.
template <ZltPrn RosData::*B>
inline constexpr KeyDef kZltShape[] = {
    {"KOUNAME(1)", QX_BLOCK(KOUNAME[1])}, {"KOUNAME(2)", QX_BLOCK(KOUNAME[2])},
    {"KOUNAMEOPT", QX_BLOCK(KOUNAMEOPT)}, {"KOUNAMESPACE", QX_BLOCK(KOUNAMESPACE)},
    {"TOPMAR", QX_BLOCK(TOPMAR)},         {"LFTMAR", QX_BLOCK(LFTMAR)},
    {"PAPERSIZE", QX_BLOCK(PAPERSIZE)},   {"ORIENT", QX_BLOCK(ORIENT)},
    {"PFILE", QX_BLOCK(PFILE), Form::Text},
};
// A view of the template's own array, not a copy; adding a row to the shape changes both sections.
inline constexpr Keys kZltPrn = kZltShape<&RosData::ZLT_PRN>;
// The same key texts as kZltPrn; only the section heading decides which block a line fills.
inline constexpr Keys kJskPrn = kZltShape<&RosData::JSK_PRN>;

// The reader also accepts a bare HYODAI, by looking up the HYODAI(1) row with at(), which throws
// if that row is gone. COLUPDOWN has no row because the file does not keep it.
inline constexpr KeyDef kJudorPrn[] = {
    {"SOKUPDOWN", QX_FIELD(JUDOR_PRN.SOKUPDOWN)},       {"KOUPRN", QX_FIELD(JUDOR_PRN.KOUPRN)},
    {"KOUNAME(1)", QX_FIELD(JUDOR_PRN.KOUNAME[1])},     {"KOUNAME(2)", QX_FIELD(JUDOR_PRN.KOUNAME[2])},
    {"KOUNAMEOPT", QX_FIELD(JUDOR_PRN.KOUNAMEOPT)},     {"KOUNAMESPACE", QX_FIELD(JUDOR_PRN.KOUNAMESPACE)},
    {"ZEROMODE", QX_FIELD(JUDOR_PRN.ZEROMODE)},
    {"HYODAI(1)", QX_FIELD(JUDOR_PRN.HYODAI[1]), Form::Text}, {"HYODAI(2)", QX_FIELD(JUDOR_PRN.HYODAI[2]), Form::Text},
    {"HYODAI(3)", QX_FIELD(JUDOR_PRN.HYODAI[3]), Form::Text}, {"HYODAI(4)", QX_FIELD(JUDOR_PRN.HYODAI[4]), Form::Text},
    {"HYODAI(5)", QX_FIELD(JUDOR_PRN.HYODAI[5]), Form::Text}, {"HYODAI(6)", QX_FIELD(JUDOR_PRN.HYODAI[6]), Form::Text},
    {"HYODAI(7)", QX_FIELD(JUDOR_PRN.HYODAI[7]), Form::Text}, {"HYODAI(8)", QX_FIELD(JUDOR_PRN.HYODAI[8]), Form::Text},
    {"HYODAI(9)", QX_FIELD(JUDOR_PRN.HYODAI[9]), Form::Text}, {"HYODAI(10)", QX_FIELD(JUDOR_PRN.HYODAI[10]), Form::Text},
    {"TOPMAR", QX_FIELD(JUDOR_PRN.TOPMAR)},             {"LFTMAR", QX_FIELD(JUDOR_PRN.LFTMAR)},
    {"PAPERSIZE", QX_FIELD(JUDOR_PRN.PAPERSIZE)},       {"ORIENT", QX_FIELD(JUDOR_PRN.ORIENT)},
    {"PFILE", QX_FIELD(JUDOR_PRN.PFILE), Form::Text},
    {"JUSIN_TYPE", QX_FIELD(JUDOR_PRN.JUSIN_TYPE), Form::PrintNumber},
};

// All fields are 16-bit, so a value such as 40000 is refused and noted, and the field keeps what
// it had.
inline constexpr KeyDef kIdoPrn[] = {
    {"SOKUPDOWN", QX_FIELD(IDO_PRN.SOKUPDOWN)}, {"ZEROMODE", QX_FIELD(IDO_PRN.ZEROMODE)},
    {"PLOTTYPE", QX_FIELD(IDO_PRN.PLOTTYPE)},   {"PLOTWIDTH", QX_FIELD(IDO_PRN.PLOTWIDTH)},
    {"HEIKO1DS", QX_FIELD(IDO_PRN.HEIKO1DS)},   {"HEIKO2DS", QX_FIELD(IDO_PRN.HEIKO2DS)},
};

// The lateral movement sheet, the movement calculation sheet and the movement summary.
template <IdoSheetPrn RosData::*B>
inline constexpr KeyDef kIdoSheetShape[] = {
    {"HYODAI", QX_BLOCK(HYODAI), Form::Text}, {"TOPMAR", QX_BLOCK(TOPMAR)},
    {"LFTMAR", QX_BLOCK(LFTMAR)},             {"PAPERSIZE", QX_BLOCK(PAPERSIZE)},
    {"ORIENT", QX_BLOCK(ORIENT)},             {"PFILE", QX_BLOCK(PFILE), Form::Text},
};
inline constexpr Keys kIoudanPrn = kIdoSheetShape<&RosData::IOUDAN_PRN>;
// Of the three sheets sharing this shape, only this one has a style name replaced on reading:
// I_KEI01.QXP becomes I_KEI11.QXP.
inline constexpr Keys kIidokeiPrn = kIdoSheetShape<&RosData::IIDOKEI_PRN>;
inline constexpr Keys kIsyukeiPrn = kIdoSheetShape<&RosData::ISYUKEI_PRN>;

// PFILE gets the same treatment as in kMcvPrn, with its own names: I_MCV11.QXP becomes
// I_MCV21.QXP.
inline constexpr KeyDef kImacvPrn[] = {
    {"TOPMAR", QX_FIELD(IMACV_PRN.TOPMAR)},       {"LFTMAR", QX_FIELD(IMACV_PRN.LFTMAR)},
    {"PAPERSIZE", QX_FIELD(IMACV_PRN.PAPERSIZE)}, {"ORIENT", QX_FIELD(IMACV_PRN.ORIENT)},
    {"PFILE", QX_FIELD(IMACV_PRN.PFILE), Form::Text},
    {"MVCALON", QX_FIELD(IMACV_PRN.MVCALON), Form::PrintNumber},
};

// FILE_OUT has 14 rows of 2, but only rows 1 to 4 have keys, and rows 3 and 4 only their first
// column.
inline constexpr KeyDef kFileOut[] = {
    {"DAT1", QX_FIELD(FILE_OUT[1][1])}, {"DAT2", QX_FIELD(FILE_OUT[1][2])},
    {"DOR1", QX_FIELD(FILE_OUT[2][1])}, {"DOR2", QX_FIELD(FILE_OUT[2][2])},
    {"DRS1", QX_FIELD(FILE_OUT[3][1])}, {"DSK1", QX_FIELD(FILE_OUT[4][1])},
};

// MENBA is also found under the older key MEMBA, which the reader points at the same row, so that
// row must exist. A USEMENCHO of 0 reads as 1.
inline constexpr KeyDef kMenSet[] = {
    {"IPMENCHO", QX_FIELD(IPMENCHO)},
    {"USEMENCHO", QX_FIELD(USEMENCHO), Form::Trimmed, ReadAs::AtLeast1},
    {"MENBA", QX_FIELD(MENBA)},       {"DIGIUSE", QX_FIELD(DIGIUSE)},
    {"DIGIBEEP", QX_FIELD(DIGIBEEP)}, {"XYLOG", QX_FIELD(XYLOG)},
    {"JUKEI", QX_FIELD(JUKEI)},       {"AFTERRUD", QX_FIELD(AFTERRUD)},
    {"XSCALE", QX_FIELD(XSCALE)},     {"YSCALE", QX_FIELD(YSCALE)},
};

// [SKMSET]: the count before the prefix lists, the station input settings after them.
inline constexpr KeyDef kSkmCount[] = {{"SKMCNT", QX_FIELD(SKMCNT)}};
// When SKMCNT is still 0 after a committed read, defaultPrefixes sets AUTOCALKYO, AUTOSKM,
// AUTOSKMIDX and AUTOINC to 1, whatever these rows read. Mixed-case keys such as IPSOK_Ta match
// because both sides are upper-cased.
inline constexpr KeyDef kSkmSet[] = {
    {"IPSOK_NO", QX_FIELD(IPSOK_NO), Form::PrintNumber},
    {"IPSOK_Ta", QX_FIELD(IPSOK_Ta), Form::PrintNumber},
    {"IPSOK_tu", QX_FIELD(IPSOK_tu), Form::PrintNumber},
    {"AUTOCALKYO", QX_FIELD(AUTOCALKYO), Form::PrintNumber},
    {"AUTOSKM", QX_FIELD(AUTOSKM), Form::PrintNumber},
    {"AUTOSKMIDX", QX_FIELD(AUTOSKMIDX), Form::PrintNumber, ReadAs::AtLeast1},
    {"AUTOINC", QX_FIELD(AUTOINC), Form::PrintNumber},
    {"AUTOKUIKYO", QX_FIELD(AUTOKUIKYO), Form::Text, ReadAs::NumberText},
    {"KUIBC", QX_FIELD(KUIBC), Form::PrintNumber},
    {"KUISP", QX_FIELD(KUISP), Form::PrintNumber},
    {"KUIEC", QX_FIELD(KUIEC), Form::PrintNumber},
};

// Must precede the station lists in the file: each is checked against the count as it is read.
// With SOKCNT 3, a list with two commas marks the file as cut.
inline constexpr KeyDef kSokCount[] = {{"SOKCNT", QX_FIELD(SOKCNT)}};
// Must likewise come before the item lists and the stations' value lines; with 5 items, a value
// line of fewer than 6 elements marks the file as cut.
inline constexpr KeyDef kKouCount[] = {{"KOUCNT", QX_FIELD(KOUCNT)}};
// Shares the rows of KOUJOTBL with MORIKJCNT: an unfiltered read sizes the table to the larger
// count, so 4 and 7 give rows 0 to 7.
inline constexpr KeyDef kKiriCount[] = {{"KIRIKJCNT", QX_FIELD(KIRIKJCNT)}};
inline constexpr KeyDef kMoriCount[] = {{"MORIKJCNT", QX_FIELD(MORIKJCNT)}};

#undef QX_FIELD
#undef QX_BLOCK

} // namespace rosfile
