/*
 * Hands out each command word as a reference to a function-local static string, built on the first
 * call and valid until the program ends.
 */
#include "digitizer/device/DigiWords.h"

const QString& DigiWordDatain() {
  static const QString w = QStringLiteral("datain");
  return w;
}
const QString& DigiWordBack() {
  static const QString w = QStringLiteral("back");
  return w;
}
const QString& DigiWordHend() {
  static const QString w = QStringLiteral("hend");
  return w;
}
const QString& DigiWordKend() {
  static const QString w = QStringLiteral("kend");
  return w;
}
const QString& DigiWordNone() {
  static const QString w;
  return w;
}
