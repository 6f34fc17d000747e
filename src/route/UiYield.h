#pragma once
// Lets the user interface handle its events during a long piece of work. Cheap enough to be
// called for every line or element: the events are processed at most every few hundredths
// of a second.
// weight counts the call as that many small steps (a block of a file read).
void UiYield(unsigned weight = 1);
