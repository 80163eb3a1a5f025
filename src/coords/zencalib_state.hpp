// The coordinate library's process-wide state: the time-parameter blocks
// timp00..timp15 that cp_time_param fills for one instant and every
// time-dependent transformation reads, and the per-minute Sun table of the
// last sunrise/sunset call. Every member is zero until first written.
#pragma once

#include <array>

namespace zencalib {

// Sidereal time and Sun angles of the current instant (radians).
struct timp00_block {
  float sgst;   // sin(gst)
  float cgst;   // cos(gst)
  float gst;    // Greenwich mean sidereal time
  float slong;  // Sun's ecliptic longitude, not reduced below 2 pi
  float srasn;  // Sun's right ascension
  float sdecl;  // Sun's declination
  float obliq;  // obliquity of the ecliptic
};

// Unit directions in GEI.
struct timp01_block {
  float gs1, gs2, gs3;  // Sun
  float gm1, gm2, gm3;  // dipole (north geomagnetic pole)
  float ge1, ge2, ge3;  // ecliptic pole
  float gr1, gr2, gr3;  // solar rotation axis
};

// The same directions in GEO.
struct timp02_block {
  float ps1, ps2, ps3;  // Sun
  float gd1, gd2, gd3;  // dipole
  float pe1, pe2, pe3;  // ecliptic pole
  float pr1, pr2, pr3;  // solar rotation axis
};

struct timp03_block {
  float gmgs1, gmgs2, gmgs3;  // gm x gs, not normalised
  float gegs1, gegs2, gegs3;  // ge x gs: GSE Y axis in GEI, not renormalised
};

struct timp04_block {
  float grgs1, grgs2, grgs3;  // gr x gs (read inside cp_time_param only)
  float grge1, grge2, grge3;  // gr x ge (read inside cp_time_param only)
};

struct timp05_block {
  float gdps1, gdps2, gdps3;  // gd x ps (read inside cp_time_param only)
};

struct timp06_block {
  float peps1, peps2, peps3;  // pe x ps: GSE Y axis in GEO, not renormalised
  float prps1, prps2, prps3;  // pr x ps
};

struct timp07_block {
  float xeima1, xeima2, xeima3;  // MAG X axis in GEI
  float yeima1, yeima2, yeima3;  // MAG Y axis in GEI
};

struct timp08_block {
  float xeism1, xeism2, xeism3;  // SM X axis in GEI
  float yeism1, yeism2, yeism3;  // SM Y axis in GEI
};

struct timp09_block {
  float yeigm1, yeigm2, yeigm3;  // GSM Y axis in GEI
  float zeigm1, zeigm2, zeigm3;  // GSM Z axis in GEI
};

struct timp10_block {
  float yeigq1, yeigq2, yeigq3;  // GSEQ Y axis in GEI
  float zeigq1, zeigq2, zeigq3;  // GSEQ Z axis in GEI
};

// Sine/cosine pairs of the single-axis rotations.
struct timp11_block {
  float stetq, ctetq;  // GSE <-> GSEQ about X
  float sdze, cdze;    // GSE <-> GSM about X
  float smu, cmu;      // GSM <-> SM about Y (mu = dipole tilt)
  float sphi, cphi;    // SM <-> MAG about Z
};

struct timp12_block {
  float xeoma1, xeoma2, xeoma3;  // MAG X axis in GEO
  float yeoma1, yeoma2, yeoma3;  // MAG Y axis in GEO
};

struct timp13_block {
  float xeosm1, xeosm2, xeosm3;  // SM X axis in GEO
  float yeosm1, yeosm2, yeosm3;  // SM Y axis in GEO
};

struct timp14_block {
  float yeogm1, yeogm2, yeogm3;  // GSM Y axis in GEO
  float zeogm1, zeogm2, zeogm3;  // GSM Z axis in GEO
};

struct timp15_block {
  float yeogq1, yeogq2, yeogq3;  // GSEQ Y axis in GEO
  float zeogq1, zeogq2, zeogq3;  // GSEQ Z axis in GEO
};

// Written by cp_time_param (through its variants, cp_seasons and
// cp_sunrise_sunset too); read by the getters and the transformations.
inline timp00_block timp00{};
inline timp01_block timp01{};
inline timp02_block timp02{};
inline timp03_block timp03{};
inline timp04_block timp04{};
inline timp05_block timp05{};
inline timp06_block timp06{};
inline timp07_block timp07{};
inline timp08_block timp08{};
inline timp09_block timp09{};
inline timp10_block timp10{};
inline timp11_block timp11{};
inline timp12_block timp12{};
inline timp13_block timp13{};
inline timp14_block timp14{};
inline timp15_block timp15{};

// The Sun seen from the place of the last cp_sunrise_sunset call, at second 0
// of each minute k = 0..1440 of the day (index k).
struct sunvdh_block {
  std::array<float, 1441> suntim;  // minute of the day k
  std::array<float, 1441> sunele;  // elevation, degrees
  std::array<float, 1441> sunazi;  // azimuth from north toward east, degrees
};

// Written by cp_sunrise_sunset.
inline sunvdh_block sunvdh{};

}  // namespace zencalib
