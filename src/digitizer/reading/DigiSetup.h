#pragma once
// The set-up of the point transformation: the drawing scales, the tilt from two points of a
// horizontal line and the road-centre point.
#include "digitizer/reading/DigiCommand.h"
#include "route/RosData.h"

struct DigiStateRec;

// A scale denominator the scale dialog accepts: 0 < s <= 9999.
bool ScaleOk(double s);

// The tilt option: DigiKmode, 2 for a value outside 0..2.
Integer KmodeOf(Integer kmode);

// The vector (dx, dy) from the origin in drawing coordinates: rotated by the tilt, then
// scaled separately along the drawing's axes.
DigiPoint DigiTransform(const DigiStateRec& digi, double dx, double dy);

// Completion of the tilt: DigiRawX/Y become the vector from the left to the right point and
// give DigiSin and DigiCos; false, rotation untouched, when the two points coincide.
bool TiltFromPoints(DigiStateRec& digi);

// Completion of the centre: CenterH from the typed elevation's leading number, CenterX/Y the
// transformed raw point (whose origin is already subtracted).
void CenterFromPoint(DigiStateRec& digi, const QString& elevation);
