#pragma once
// The plain comma fields of the station files and the sheet-style files: no quoting, no
// escaping, no trimming.
#include <QString>
#include <QStringList>

// The n-th comma-separated field of text, counted from 1, exactly as it stands between its
// commas; empty when the text has fewer than n fields.
QString GetCsvItem(const QString& text, int n);

// At most n fields of text (CsvFields): a field ends at each comma; after the last comma
// the rest of the text is one more field, and text after the n-th comma is ignored. An
// empty text gives a single empty field.
QStringList SplitCsv(const QString& text, int n);
