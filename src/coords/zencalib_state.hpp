// The coordinate library's state: the time-parameter blocks timp00..timp15
// that cp_time_param fills for one instant and every time-dependent
// transformation reads, and the per-minute Sun table of the last
// sunrise/sunset call; one instance per thread, grouped in the library's
// Context. Every member is zero until first written.
#pragma once

#include <array>
#include <atomic>

#include "common/context_scope.hpp"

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
inline thread_local timp00_block timp00{};
inline thread_local timp01_block timp01{};
inline thread_local timp02_block timp02{};
inline thread_local timp03_block timp03{};
inline thread_local timp04_block timp04{};
inline thread_local timp05_block timp05{};
inline thread_local timp06_block timp06{};
inline thread_local timp07_block timp07{};
inline thread_local timp08_block timp08{};
inline thread_local timp09_block timp09{};
inline thread_local timp10_block timp10{};
inline thread_local timp11_block timp11{};
inline thread_local timp12_block timp12{};
inline thread_local timp13_block timp13{};
inline thread_local timp14_block timp14{};
inline thread_local timp15_block timp15{};

// The Sun seen from the place of the last cp_sunrise_sunset call, at second 0
// of each minute k = 0..1440 of the day (index k).
struct sunvdh_block {
  std::array<float, 1441> suntim;  // minute of the day k
  std::array<float, 1441> sunele;  // elevation, degrees
  std::array<float, 1441> sunazi;  // azimuth from north toward east, degrees
};

// Written by cp_sunrise_sunset.
inline thread_local sunvdh_block sunvdh{};

// A complete set of the library's state: the instant of one computation.
// Each thread starts on its own state; a ScopedContext makes a Context the
// current one for a scope (common/context_scope.hpp).
struct Context {
  static constexpr const char* kName = "zencalib::ScopedContext";

  timp00_block timp00{};
  timp01_block timp01{};
  timp02_block timp02{};
  timp03_block timp03{};
  timp04_block timp04{};
  timp05_block timp05{};
  timp06_block timp06{};
  timp07_block timp07{};
  timp08_block timp08{};
  timp09_block timp09{};
  timp10_block timp10{};
  timp11_block timp11{};
  timp12_block timp12{};
  timp13_block timp13{};
  timp14_block timp14{};
  timp15_block timp15{};
  sunvdh_block sunvdh{};

  std::atomic<bool> in_use{false};  // current on a thread

  // Exchanges every block with the calling thread's instance.
  void exchange_with_thread() {
    using std::swap;
    swap(timp00, zencalib::timp00);
    swap(timp01, zencalib::timp01);
    swap(timp02, zencalib::timp02);
    swap(timp03, zencalib::timp03);
    swap(timp04, zencalib::timp04);
    swap(timp05, zencalib::timp05);
    swap(timp06, zencalib::timp06);
    swap(timp07, zencalib::timp07);
    swap(timp08, zencalib::timp08);
    swap(timp09, zencalib::timp09);
    swap(timp10, zencalib::timp10);
    swap(timp11, zencalib::timp11);
    swap(timp12, zencalib::timp12);
    swap(timp13, zencalib::timp13);
    swap(timp14, zencalib::timp14);
    swap(timp15, zencalib::timp15);
    swap(sunvdh, zencalib::sunvdh);
  }
};

using ScopedContext = common::ContextScope<Context>;

// The context of the calling thread's innermost ScopedContext; nullptr while
// the thread works on its own state.
inline Context* current_context() { return ScopedContext::current(); }

}  // namespace zencalib
