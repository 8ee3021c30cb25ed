// The house's running lists at module start: the saved lists when there are some, else the
// floors' layout tables Config1 and Config2.
#pragma once

namespace lavira {

inline constexpr int kHouseScene = 11;

// Fills TOLVEN_NOW_UI_CONFIGS for scene 11. With `reset`, or when nothing saved can be read,
// from the layout tables (a table that is missing or broken is reported and its floor starts
// empty). Answers whether the saved lists were used.
bool loadHouseLists(bool reset);
// Fills one floor from its layout table; false (reported) when the table can't be used.
bool fillFloorFromTable(int floor);

}  // namespace lavira
