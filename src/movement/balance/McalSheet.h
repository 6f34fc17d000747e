#pragma once
// The balance-line table ("平衡線計算表"): per haul method its balance areas with their hauls,
// totals and average haul distances, and the method's average written out as an expression.
// Drawn to the printer or the preview only, with the fixed style "I_MCAL01.QXP".
#include "movement/balance/HeikouData.h"
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>
#include <QStringList>
#include <optional>

struct McalStyle {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  SheetScale SCALE;
  QString STYLENAME, PAPERNAME;
  float FONTLARGESIZE = 0, FONTSMALLESIZE = 0, FONTNORMALSIZE = 0;
  QString MIDASHI;
  float MIDLEFT = 0, MIDTOP = 0;
  QString CHRPLUS, CHRX, CHRM;
  float AREANAMELEFT = 0;
  QString ANAMEH1A, ANAMEH2A, ANAMEH2B, ANAMEH3A;
  float AREALEFT = 0;
  QString AREASEP;
  float MOVESTLEFT = 0;
  QString MOVESEP;
  float MOVESEPLEFT = 0, MOVEEDLEFT = 0, DATATOP = 0;
  QString RYOMID, KYOMID, RYOXKYOMID, GOUKEIMID, RYOXKYO2MID;
  float RYOLEFT = 0, KYOLEFT = 0, RYOXKYOLEFT = 0, GOUKEILEFT = 0, RYOXKYO2MIDLEFT = 0, RYOXKYO2LEFT = 0;
  Long LCPPAGE = 0;
  float CALLEFT = 0;
  QString CALH1A, CALH1B, CALH1B1, CALH1B2, CALH1C, CALH2A, CALH2B, CALH3A, CALH3B;
};

// The values of the program run; a key a file lacks keeps what an earlier file gave.
McalStyle& McalStyleValues();

// Reads a style file into the values; false when it cannot be opened.
bool Mcal_ReadPara(const QString& path, McalStyle& st = McalStyleValues());

// The written-out expression of one haul method: numerator lines of at most 6 terms and
// denominator lines of at most 12, continuation lines beginning with `plus`.
struct McalExpression {
  QStringList numerator{QString()}, denominator{QString()};
  int numTerms = 1, denTerms = 1;
  void add(const QString& numeratorTerm, const QString& denominatorTerm, const QString& plus);
};

// Draws the table of the areas of `d` for the route's stations and haul methods onto the
// preview's control, then shows the preview unless printing. A style that cannot be read or
// has no usable SCALE is told and nothing is drawn.
void Mcal_PrintDoc(const RosData& ros, const HeikouData& d = Heikou());

// Why the table of `d` would be refused, before anything is output: it is drawn unseen, and a
// figure that is not a finite number gives the refusal naming its place (Figures.h). Nothing
// when every figure is finite or the style cannot be read (the table tells that itself).
std::optional<QString> Mcal_Refusal(const RosData& ros, const HeikouData& d = Heikou());
