#pragma once
// The command words of decoded records.
#include <QString>

const QString& DigiWordDatain(); // a point
const QString& DigiWordBack();   // one point back
const QString& DigiWordHend();   // end of stroke
const QString& DigiWordKend();   // end of item
const QString& DigiWordNone();   // nothing to do
