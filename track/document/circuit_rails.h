#pragma once
// The rail rules of the electrical model: how the two running rails of a piece are paired at
// its ends, and the special turnouts whose rails change at an end.

#include <cstdint>

class CGleis;
class CVerbindPos;

// Whether the rails keep their order through the end (1) or swap (0).
int RouteKeepsRails(const CGleis& element, int endCount, const CVerbindPos& end);
// The rail of a special turnout at a 0-based end: mode 1 a rail entering there onto the piece's
// slot, mode 0 a slot leaving there onto the rail, modes 2 and 3 for drawing the rails. -1 the
// rail is isolated there, 2 the middle rail.
int GetArticleRailMapping(std::uint16_t article, int end, int rail, int mode);
// The articles that link two circuits (and carry conflict marks of their own).
bool IsCircuitLinkArticle(const CGleis& element);
