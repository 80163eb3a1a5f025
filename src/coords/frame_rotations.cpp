// Time-dependent frame changes between GEI, GEO, MAG, SM, GSM, GSE and GSEQ.
// Each is a dot product with rows stored by cp_time_param, or a rotation by
// a stored sine/cosine pair: no trigonometry and no square roots here. The
// inverse of a rows transformation uses the same rows as columns.
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

// One axis of a frame, given by its three components in another frame.
struct Row {
  float r1, r2, r3;
};

// Output k = input . row k.
void by_rows(float x, float y, float z, Row a, Row b, Row c, float& xo, float& yo, float& zo) {
  // Inputs and rows are passed by value, so the outputs may be the caller's own input variables.
  // With rows (0,1,0), (-1,0,0), (0,0,1), the input (1,2,3) gives (2,-1,3).
  xo = x * a.r1 + y * a.r2 + z * a.r3;
  yo = x * b.r1 + y * b.r2 + z * b.r3;
  zo = x * c.r1 + y * c.r2 + z * c.r3;
}

// Output = sum of input k times row k.
void by_columns(float x, float y, float z, Row a, Row b, Row c, float& xo, float& yo, float& zo) {
  // This undoes by_rows only while the three rows are perpendicular unit vectors, since the
  // transpose is then the inverse. With the rows of the example above, (2,-1,3) gives back
  // (1,2,3).
  xo = x * a.r1 + y * b.r1 + z * c.r1;
  yo = x * a.r2 + y * b.r2 + z * c.r2;
  zo = x * a.r3 + y * b.r3 + z * c.r3;
}

// GEI rows.
Row gs() { return {timp01.gs1, timp01.gs2, timp01.gs3}; }
// These helpers read the stored values at each call, so a conversion uses the time last given to
// cp_time_param, which has to run first.
Row gm() { return {timp01.gm1, timp01.gm2, timp01.gm3}; }
Row ge() { return {timp01.ge1, timp01.ge2, timp01.ge3}; }
Row gegs() { return {timp03.gegs1, timp03.gegs2, timp03.gegs3}; }
Row xeima() { return {timp07.xeima1, timp07.xeima2, timp07.xeima3}; }
Row yeima() { return {timp07.yeima1, timp07.yeima2, timp07.yeima3}; }
Row xeism() { return {timp08.xeism1, timp08.xeism2, timp08.xeism3}; }
Row yeism() { return {timp08.yeism1, timp08.yeism2, timp08.yeism3}; }
Row yeigm() { return {timp09.yeigm1, timp09.yeigm2, timp09.yeigm3}; }
Row zeigm() { return {timp09.zeigm1, timp09.zeigm2, timp09.zeigm3}; }
Row yeigq() { return {timp10.yeigq1, timp10.yeigq2, timp10.yeigq3}; }
Row zeigq() { return {timp10.zeigq1, timp10.zeigq2, timp10.zeigq3}; }
// GEO rows.
Row ps() { return {timp02.ps1, timp02.ps2, timp02.ps3}; }
// Plays the part in GEO that gm plays in GEI: the third row of both MAG and SM.
Row gd() { return {timp02.gd1, timp02.gd2, timp02.gd3}; }
Row pe() { return {timp02.pe1, timp02.pe2, timp02.pe3}; }
Row peps() { return {timp06.peps1, timp06.peps2, timp06.peps3}; }
Row xeoma() { return {timp12.xeoma1, timp12.xeoma2, timp12.xeoma3}; }
Row yeoma() { return {timp12.yeoma1, timp12.yeoma2, timp12.yeoma3}; }
Row xeosm() { return {timp13.xeosm1, timp13.xeosm2, timp13.xeosm3}; }
Row yeosm() { return {timp13.yeosm1, timp13.yeosm2, timp13.yeosm3}; }
Row yeogm() { return {timp14.yeogm1, timp14.yeogm2, timp14.yeogm3}; }
Row zeogm() { return {timp14.zeogm1, timp14.zeogm2, timp14.zeogm3}; }
Row yeogq() { return {timp15.yeogq1, timp15.yeogq2, timp15.yeogq3}; }
Row zeogq() { return {timp15.zeogq1, timp15.zeogq2, timp15.zeogq3}; }

}  // namespace

// ---- By stored rows ----

void t_gei_to_gse(float x, float y, float z, float& xo, float& yo, float& zo) {
  // The order of the rows is the order of the output axes: the first gives X, the second Y, the
  // third Z.
  by_rows(x, y, z, gs(), gegs(), ge(), xo, yo, zo);
}
void t_gse_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  // Same rows in the same order as the forward routine; a pair must be changed together or it
  // stops being inverse.
  by_columns(x, y, z, gs(), gegs(), ge(), xo, yo, zo);
}
void t_gei_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  // GSE, GSM and GSEQ share gs as first row, so X is the same in all three and they differ by a
  // turn about X.
  by_rows(x, y, z, gs(), yeigm(), zeigm(), xo, yo, zo);
}
void t_gsm_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, gs(), yeigm(), zeigm(), xo, yo, zo);
}
void t_gei_to_gseq(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_rows(x, y, z, gs(), yeigq(), zeigq(), xo, yo, zo);
}
void t_gseq_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, gs(), yeigq(), zeigq(), xo, yo, zo);
}
void t_gei_to_mag(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_rows(x, y, z, xeima(), yeima(), gm(), xo, yo, zo);
}
void t_mag_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, xeima(), yeima(), gm(), xo, yo, zo);
}
void t_gei_to_sm(float x, float y, float z, float& xo, float& yo, float& zo) {
  // MAG and SM share gm as third row, so they have the same Z and differ by a turn about it.
  by_rows(x, y, z, xeism(), yeism(), gm(), xo, yo, zo);
}
void t_sm_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, xeism(), yeism(), gm(), xo, yo, zo);
}
void t_geo_to_gse(float x, float y, float z, float& xo, float& yo, float& zo) {
  // The GEO routines mirror the GEI ones with rows expressed in GEO. GEI and GEO rows must not be
  // mixed in one call, as the components would belong to different frames.
  by_rows(x, y, z, ps(), peps(), pe(), xo, yo, zo);
}
void t_gse_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, ps(), peps(), pe(), xo, yo, zo);
}
void t_geo_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_rows(x, y, z, ps(), yeogm(), zeogm(), xo, yo, zo);
}
void t_gsm_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, ps(), yeogm(), zeogm(), xo, yo, zo);
}
void t_geo_to_gseq(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_rows(x, y, z, ps(), yeogq(), zeogq(), xo, yo, zo);
}
void t_gseq_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, ps(), yeogq(), zeogq(), xo, yo, zo);
}
void t_geo_to_mag(float x, float y, float z, float& xo, float& yo, float& zo) {
  // As in GEI, the last row is common to MAG and SM, here gd.
  by_rows(x, y, z, xeoma(), yeoma(), gd(), xo, yo, zo);
}
void t_mag_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, xeoma(), yeoma(), gd(), xo, yo, zo);
}
void t_geo_to_sm(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_rows(x, y, z, xeosm(), yeosm(), gd(), xo, yo, zo);
}
void t_sm_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  by_columns(x, y, z, xeosm(), yeosm(), gd(), xo, yo, zo);
}

// ---- Single-axis rotations (the component along the axis is copied) ----

void t_gei_to_geo(float x, float y, float z, float& xo, float& yo, float& zo) {
  // A turn about Z. With c = 0 and s = 1, (1,0,0) becomes (0,-1,0).
  const float c = timp00.cgst, s = timp00.sgst;
  xo = x * c + y * s;
  yo = y * c - x * s;
  zo = z;
}
void t_geo_to_gei(float x, float y, float z, float& xo, float& yo, float& zo) {
  // The same pair with the sign of s reversed, which is the inverse turn: (0,-1,0) goes back to
  // (1,0,0). This needs c*c + s*s = 1 in the stored pair.
  const float c = timp00.cgst, s = timp00.sgst;
  xo = x * c - y * s;
  yo = x * s + y * c;
  zo = z;
}
void t_gse_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  // A turn about X. With c = 0.8 and s = 0.6, (1,2,3) becomes (1, 3.4, 1.2), and t_gsm_to_gse
  // brings it back.
  const float c = timp11.cdze, s = timp11.sdze;
  xo = x;
  yo = y * c + z * s;
  zo = z * c - y * s;
}
void t_gsm_to_gse(float x, float y, float z, float& xo, float& yo, float& zo) {
  const float c = timp11.cdze, s = timp11.sdze;
  xo = x;
  yo = y * c - z * s;
  zo = y * s + z * c;
}
void t_gse_to_gseq(float x, float y, float z, float& xo, float& yo, float& zo) {
  // The signs are opposite to those of t_gse_to_gsm, because this angle is stored with the other
  // sense. With c = 0.8 and s = 0.6, (0,1,0) gives z = +0.6 here and -0.6 there.
  const float c = timp11.ctetq, s = timp11.stetq;
  xo = x;
  yo = y * c - z * s;
  zo = y * s + z * c;
}
void t_gseq_to_gse(float x, float y, float z, float& xo, float& yo, float& zo) {
  const float c = timp11.ctetq, s = timp11.stetq;
  xo = x;
  yo = y * c + z * s;
  zo = z * c - y * s;
}
void t_gsm_to_sm(float x, float y, float z, float& xo, float& yo, float& zo) {
  // A turn about Y, so x and z mix. With c = 0.8 and s = 0.6, (0,0,1) becomes (-0.6, 0, 0.8).
  const float c = timp11.cmu, s = timp11.smu;
  xo = x * c - z * s;
  yo = y;
  zo = x * s + z * c;
}
void t_sm_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  const float c = timp11.cmu, s = timp11.smu;
  xo = x * c + z * s;
  yo = y;
  zo = z * c - x * s;
}
void t_sm_to_mag(float x, float y, float z, float& xo, float& yo, float& zo) {
  // A turn about Z with the signs of t_gei_to_geo; t_mag_to_sm has those of t_geo_to_gei.
  const float c = timp11.cphi, s = timp11.sphi;
  xo = x * c + y * s;
  yo = y * c - x * s;
  zo = z;
}
void t_mag_to_sm(float x, float y, float z, float& xo, float& yo, float& zo) {
  const float c = timp11.cphi, s = timp11.sphi;
  xo = x * c - y * s;
  yo = x * s + y * c;
  zo = z;
}

// ---- Compositions ----

void t_mag_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  float xs, ys, zs;
  // SM is the link: it shares Z with MAG and Y with GSM. The two turns are about different axes,
  // so their order matters.
  t_mag_to_sm(x, y, z, xs, ys, zs);
  t_sm_to_gsm(xs, ys, zs, xo, yo, zo);
}
void t_gsm_to_mag(float x, float y, float z, float& xo, float& yo, float& zo) {
  float xs, ys, zs;
  // The inverse takes the opposite steps in the opposite order.
  t_gsm_to_sm(x, y, z, xs, ys, zs);
  t_sm_to_mag(xs, ys, zs, xo, yo, zo);
}
void t_gsm_to_gseq(float x, float y, float z, float& xo, float& yo, float& zo) {
  float xe, ye, ze;
  // GSE is the link because both stored angles are measured from it. Each step copies x, so it
  // comes out unchanged.
  t_gsm_to_gse(x, y, z, xe, ye, ze);
  t_gse_to_gseq(xe, ye, ze, xo, yo, zo);
}
void t_gseq_to_gsm(float x, float y, float z, float& xo, float& yo, float& zo) {
  float xe, ye, ze;
  // Goes back through GSE with the inverse of each turn; only y and z pick up rounding from the
  // two steps.
  t_gseq_to_gse(x, y, z, xe, ye, ze);
  t_gse_to_gsm(xe, ye, ze, xo, yo, zo);
}

}  // namespace zencalib
