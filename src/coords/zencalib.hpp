// Zencalib: transformations between the geophysical frames (GEI, GEO, MAG,
// SM, GSM, GSE, GSEQ and local frames), the Sun and dipole directions of an
// instant, calendar conversions, sunrise and sunset, 3x3 matrices and
// minimum-variance analysis, interactive readers. Reals are single precision;
// angles are radians unless a routine says degrees. cp_time_param must run
// before any time-dependent transformation: they read the state it leaves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "coords/zencalib_state.hpp"

namespace zencalib {

// ---- Calendar -------------------------------------------------------------

void cp_leap_year(std::int32_t iyear, std::int32_t& ileap);
void cp_nbday_in_month(std::int32_t iyear, std::int32_t imonth, std::int32_t& nbday);
void cv_date_to_doty(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                     std::int32_t& idoy);
void cv_doty_to_date(std::int32_t idoy, std::int32_t iyear, std::int32_t& imonth,
                     std::int32_t& iday);
void cv_date_to_jul1950(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                        std::int32_t& jd50);
void cv_jul1950_to_date(std::int32_t jd50, std::int32_t& iyear, std::int32_t& imonth,
                        std::int32_t& iday);
void cv_date_to_jul2000(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                        std::int32_t& jd00);
void cv_jul2000_to_date(std::int32_t jd00, std::int32_t& iyear, std::int32_t& imonth,
                        std::int32_t& iday);
void cv_date_to_dotw(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                     std::int32_t& idow);
void cv_date_to_weekn(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                      std::int32_t& iweek);
// The Monday of week `iweek`; iyear becomes the year before when that Monday
// lies in its December.
void cv_weekn_to_date(std::int32_t iweek, std::int32_t& iyear, std::int32_t& imonth,
                      std::int32_t& iday);
void cv_dhms_to_msotd(std::int32_t ih, std::int32_t im, std::int32_t is, std::int32_t ims,
                      std::int32_t& milday);
void cv_msotd_to_hmsms(std::int32_t milday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
                       std::int32_t& ims);
void cv_hms_to_dech(std::int32_t ih, std::int32_t im, std::int32_t is, float& houday);
void cv_dech_to_hms(float houday, std::int32_t& ih, std::int32_t& im, std::int32_t& is);
// Names are copied into the caller's text (cut or blank-padded to its size);
// the count is the name's length in characters.
void cp_en_month_name(std::int32_t imonth, std::string& cmonth, std::int32_t& nchar);
void cp_fr_month_name(std::int32_t imonth, std::string& cmonth, std::int32_t& nchar);
void cp_en_day_name(std::int32_t iday, std::string& cday, std::int32_t& nbcha);
void cp_fr_day_name(std::int32_t iday, std::string& cday, std::int32_t& nbcha);

// ---- Time parameters, Sun and dipole ---------------------------------------

void cp_time_param(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is);
void cp_time_param2(std::int32_t jd1950, float houday);
void cp_time_param3(std::int32_t jd2000, float houday);
void cp_gei_sun_dir(std::int32_t iyear, std::int32_t idoy, std::int32_t ih, std::int32_t im,
                    std::int32_t is, float& gst, float& slong, float& sra, float& sdec,
                    float& obliq);
void cp_geo_dipole_dir(std::int32_t iyear, std::int32_t idoy, float& d1, float& d2, float& d3);

void g_gei_sun_param(float& gmst, float& slon, float& sras, float& sdec, float& obli);
void g_gei_geo_sun_dir(float& sxgei, float& sygei, float& szgei, float& sxgeo, float& sygeo,
                       float& szgeo);
void g_gei_geo_sun_rot(float& rxgei, float& rygei, float& rzgei, float& rxgeo, float& rygeo,
                       float& rzgeo);
void g_gei_geo_ecliptic_dir(float& exgei, float& eygei, float& ezgei, float& exgeo, float& eygeo,
                            float& ezgeo);
void g_gei_geo_dipole_dir(float& dxgei, float& dygei, float& dzgei, float& dxgeo, float& dygeo,
                          float& dzgeo);
void g_gsm_dipole_tilt_angle(float& diptan);

void cp_tpn_param(float xo, float yo, float zo, float xs, float& tx, float& ty, float& tz,
                  float& px, float& py, float& pz, float& nx, float& ny, float& nz);
void cp_euler_interp(float a1, float b1, float c1, float a2, float b2, float c2, float ti, float dt,
                     float& ai, float& bi, float& ci);
void cp_angle_and_ratio(float ux, float uy, float uz, float vx, float vy, float vz, float& angle,
                        float& ratio);
float rmodulo(float a, float p);
std::int32_t imodulo(std::int32_t ia, std::int32_t ip);
void cp_seasons(std::int32_t iyear, std::int32_t& id_sso, std::int32_t& id_wso,
                std::int32_t& id_seq, std::int32_t& id_feq, std::string& ct_sso,
                std::string& ct_wso, std::string& ct_seq, std::string& ct_feq);

// ---- Time-dependent frame changes (after cp_time_param) --------------------

void t_gei_to_geo(float xgei, float ygei, float zgei, float& xgeo, float& ygeo, float& zgeo);
void t_geo_to_gei(float xgeo, float ygeo, float zgeo, float& xgei, float& ygei, float& zgei);
void t_gei_to_gse(float xgei, float ygei, float zgei, float& xgse, float& ygse, float& zgse);
void t_gse_to_gei(float xgse, float ygse, float zgse, float& xgei, float& ygei, float& zgei);
void t_gei_to_gsm(float xgei, float ygei, float zgei, float& xgsm, float& ygsm, float& zgsm);
void t_gsm_to_gei(float xgsm, float ygsm, float zgsm, float& xgei, float& ygei, float& zgei);
void t_gei_to_gseq(float xgei, float ygei, float zgei, float& xgsq, float& ygsq, float& zgsq);
void t_gseq_to_gei(float xgsq, float ygsq, float zgsq, float& xgei, float& ygei, float& zgei);
void t_gei_to_mag(float xgei, float ygei, float zgei, float& xmag, float& ymag, float& zmag);
void t_mag_to_gei(float xmag, float ymag, float zmag, float& xgei, float& ygei, float& zgei);
void t_gei_to_sm(float xgei, float ygei, float zgei, float& xsma, float& ysma, float& zsma);
void t_sm_to_gei(float xsma, float ysma, float zsma, float& xgei, float& ygei, float& zgei);
void t_geo_to_gse(float xgeo, float ygeo, float zgeo, float& xgse, float& ygse, float& zgse);
void t_gse_to_geo(float xgse, float ygse, float zgse, float& xgeo, float& ygeo, float& zgeo);
void t_geo_to_gsm(float xgeo, float ygeo, float zgeo, float& xgsm, float& ygsm, float& zgsm);
void t_gsm_to_geo(float xgsm, float ygsm, float zgsm, float& xgeo, float& ygeo, float& zgeo);
void t_geo_to_gseq(float xgeo, float ygeo, float zgeo, float& xgsq, float& ygsq, float& zgsq);
void t_gseq_to_geo(float xgsq, float ygsq, float zgsq, float& xgeo, float& ygeo, float& zgeo);
void t_geo_to_mag(float xgeo, float ygeo, float zgeo, float& xmag, float& ymag, float& zmag);
void t_mag_to_geo(float xmag, float ymag, float zmag, float& xgeo, float& ygeo, float& zgeo);
void t_geo_to_sm(float xgeo, float ygeo, float zgeo, float& xsma, float& ysma, float& zsma);
void t_sm_to_geo(float xsma, float ysma, float zsma, float& xgeo, float& ygeo, float& zgeo);
void t_gse_to_gsm(float xgse, float ygse, float zgse, float& xgsm, float& ygsm, float& zgsm);
void t_gsm_to_gse(float xgsm, float ygsm, float zgsm, float& xgse, float& ygse, float& zgse);
void t_gse_to_gseq(float xgse, float ygse, float zgse, float& xgsq, float& ygsq, float& zgsq);
void t_gseq_to_gse(float xgsq, float ygsq, float zgsq, float& xgse, float& ygse, float& zgse);
void t_gsm_to_sm(float xgsm, float ygsm, float zgsm, float& xsma, float& ysma, float& zsma);
void t_sm_to_gsm(float xsma, float ysma, float zsma, float& xgsm, float& ygsm, float& zgsm);
void t_sm_to_mag(float xsma, float ysma, float zsma, float& xmag, float& ymag, float& zmag);
void t_mag_to_sm(float xmag, float ymag, float zmag, float& xsma, float& ysma, float& zsma);
void t_mag_to_gsm(float xmag, float ymag, float zmag, float& xgsm, float& ygsm, float& zgsm);
void t_gsm_to_mag(float xgsm, float ygsm, float zgsm, float& xmag, float& ymag, float& zmag);
void t_gsm_to_gseq(float xgsm, float ygsm, float zgsm, float& xgsq, float& ygsq, float& zgsq);
void t_gseq_to_gsm(float xgsq, float ygsq, float zgsq, float& xgsm, float& ygsm, float& zgsm);

// ---- Geometric frame changes ------------------------------------------------

// teta: colatitude from +Z, phi: longitude from +X toward +Y (radians).
void t_sph_to_car(float r, float teta, float phi, float& x, float& y, float& z);
void t_car_to_sph(float x, float y, float z, float& r, float& teta, float& phi);
// Local vertical frame at geographic latitude rlat, east longitude rlong.
void t_geo_to_vdh(float xgeo, float ygeo, float zgeo, float rlat, float rlong, float& xvdh,
                  float& yvdh, float& zvdh);
void t_vdh_to_geo(float xvdh, float yvdh, float zvdh, float rlat, float rlong, float& xgeo,
                  float& ygeo, float& zgeo);
// Dipole-meridian frame at a position (reads the dipole of cp_time_param).
void t_geo_to_dm(float xgeo, float ygeo, float zgeo, float rlat, float rlong, float& xdme,
                 float& ydme, float& zdme);
void t_dm_to_geo(float xdme, float ydme, float zdme, float rlat, float rlong, float& xgeo,
                 float& ygeo, float& zgeo);
void t_sr_to_sr2(float xsre, float ysre, float spifre, float spipha, float deltat, float& xsr2,
                 float& ysr2);
void t_sr2_to_sr(float xsr2, float ysr2, float spifre, float spipha, float deltat, float& xsre,
                 float& ysre);
void t_gse_to_sr2(float xgse, float ygse, float zgse, float rotx, float roty, float rotz,
                  float& xsr2, float& ysr2, float& zsr2);
void t_sr2_to_gse(float xsr2, float ysr2, float zsr2, float rotx, float roty, float rotz,
                  float& xgse, float& ygse, float& zgse);
void t_gse_to_mfa(float xgse, float ygse, float zgse, float bx, float by, float bz, float& xmfa,
                  float& ymfa, float& zmfa);
void t_sr2_to_mfa(float xsr2, float ysr2, float zsr2, float bx, float by, float bz, float rox,
                  float roy, float roz, float& xm, float& ym, float& zm);
void t_gse_to_tpn(float xgse, float ygse, float zgse, float xo, float yo, float zo, float xs,
                  float& xtpn, float& ytpn, float& ztpn);
void t_gsm_to_tpn(float xgsm, float ygsm, float zgsm, float xo, float yo, float zo, float xs,
                  float& xtpn, float& ytpn, float& ztpn);
// Euler angles in degrees: M = Rz(a3) Rx(a2) Rz(a1), and its transpose.
void t_xyz_to_vdh(float x, float y, float z, float a1, float a2, float a3, float& v, float& d,
                  float& h);
void t_vdh_to_xyz(float v, float d, float h, float a1, float a2, float a3, float& x, float& y,
                  float& z);

// ---- Sunrise and sunset -----------------------------------------------------

// Texts of at least 8 characters; angles in degrees, 999 when not met.
void cp_sunrise_sunset(std::int32_t iyear, std::int32_t imon, std::int32_t iday, float rlat,
                       float rlon, std::string& tmer, std::string& tris, std::string& tset,
                       std::string& durd, float& elemer, float& azimer, float& eleris,
                       float& aziris, float& eleset, float& aziset, std::int32_t icor);

// ---- 3x3 matrices (column-major) and minimum-variance analysis -------------

void mat_somme(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
               std::span<float, 9> mat3);
void mat_diff(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
              std::span<float, 9> mat3);
void mat_product(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
                 std::span<float, 9> mat3);
void mat_transpose(std::span<float, 9> mat);
void mat_cp_determin(std::span<const float, 9> mat, float& det);
void mat_normalize_vec(std::span<float, 9> mat);
void mat_cp_pythag_func(float a, float b, float& fpyth);
void mat_cp_eigen_vec(std::span<float, 9> mat, std::span<float, 3> lambda,
                      std::span<float, 9> eigvec);
void mat_diagonalise(std::span<float, 9> mat, std::span<float, 3> lambda,
                     std::span<float, 9> eigvec);
// The series hold at least n samples; a count beyond the shortest series is
// cut to it.
void mat_cp_covariance(std::span<const float> vx, std::span<const float> vy,
                       std::span<const float> vz, std::int32_t n, std::span<float, 9> covar);
void mat_change_coord(std::span<const float, 9> mat, std::span<float> vx, std::span<float> vy,
                      std::span<float> vz, std::int32_t n);
// Reports go to unit ifc: 6 is standard output, another unit must be open
// for writing in the unit table (else standard output is used).
void mat_write(std::int32_t ifc, std::string_view com, std::span<const float, 9> mat);
void mat_check_ortho(std::int32_t ifc, std::span<const float, 9> mat);
void mat_write_eigen_vec(std::int32_t ifc, std::span<const float, 3> lambda,
                         std::span<const float, 9> mat);
void mat_cp_varmin(std::int32_t ifc, std::span<float> vx, std::span<float> vy, std::span<float> vz,
                   std::int32_t n, std::int32_t irep, std::span<float, 9> covar,
                   std::span<float, 3> lambda, std::span<float, 9> eigvec);

// ---- Interactive readers and banner ----------------------------------------

void r_date(std::int32_t& iyear, std::int32_t& imonth, std::int32_t& iday);
void r_time(std::int32_t& ih, std::int32_t& im, std::int32_t& is);
void r_coordinate_system(std::string& csys);
void r_coordinate_values(float& x, float& y, float& z, std::string& cs);
void g_zenca_version_number(float& vernum, std::string& verdat);
void print_zenca_info();

// ---- IGRF-14 main field, double precision -----------------------------------
// The internal field to degree 13 of any instant from 1900.0 to 2030.0 (the
// coefficients interpolated linearly between epochs, the last five years
// extrapolated with the predicted secular variation). Positions are GEO
// Cartesian in Earth radii of 6371.2 km, the model's reference radius; an
// instant outside the range stops the run with a message naming it.

// Decimal year of a UT instant: the year plus the elapsed fraction of it.
double igrf14_decimal_year(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                           std::int32_t ih, std::int32_t im, double sec);
// B (nT) in GEO Cartesian components at the GEO position (x, y, z).
void igrf14_geo_field(double year, double x, double y, double z, double& bx, double& by,
                      double& bz);
// Unit vector, in GEO, towards the north geomagnetic pole of the dipole
// terms g(1,0), g(1,1), h(1,1).
void igrf14_geo_dipole_dir(double year, double& d1, double& d2, double& d3);

// The GSM axes of an instant in GEO, from the Sun of cp_gei_sun_dir and the
// IGRF-14 dipole: X to the Sun, Y along dipole x Sun, Z completing the frame;
// and the dipole tilt (radians, positive when the north geomagnetic pole leans
// towards the Sun). GSM = rows times GEO; GEO = columns times GSM.
struct Igrf14GsmFrame {
  double x[3], y[3], z[3];  // GSM axes, unit vectors in GEO
  double dipole[3];         // dipole direction in GEO (igrf14_geo_dipole_dir)
  double tilt;              // radians
  double year;              // decimal year of the instant
};
void cp_igrf14_gsm_frame(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                         std::int32_t ih, std::int32_t im, double sec, Igrf14GsmFrame& frame);

// ---- Legacy short names -----------------------------------------------------

inline constexpr auto& cangrat = cp_angle_and_ratio;
inline constexpr auto& cdatdoy = cv_doty_to_date;
inline constexpr auto& cdatj00 = cv_jul2000_to_date;
inline constexpr auto& cdatj50 = cv_jul1950_to_date;
inline constexpr auto& cdatwee = cv_weekn_to_date;
inline constexpr auto& cdipdir = cp_geo_dipole_dir;
inline constexpr auto& cdoweek = cv_date_to_dotw;
inline constexpr auto& cdoyear = cv_date_to_doty;
inline constexpr auto& cfrdayn = cp_fr_day_name;
inline constexpr auto& cfrmonn = cp_fr_month_name;
inline constexpr auto& chouday = cv_hms_to_dech;
inline constexpr auto& cjd1950 = cv_date_to_jul1950;
inline constexpr auto& cjd2000 = cv_date_to_jul2000;
inline constexpr auto& cmilday = cv_dhms_to_msotd;
inline constexpr auto& cnbdmon = cp_nbday_in_month;
inline constexpr auto& coleapy = cp_leap_year;
inline constexpr auto& csundir = cp_gei_sun_dir;
inline constexpr auto& csunset = cp_sunrise_sunset;
inline constexpr auto& ctimpa2 = cp_time_param2;
inline constexpr auto& ctimpa3 = cp_time_param3;
inline constexpr auto& ctimpar = cp_time_param;
inline constexpr auto& cusdayn = cp_en_day_name;
inline constexpr auto& cusmonn = cp_en_month_name;
inline constexpr auto& cweedoy = cv_date_to_weekn;
inline constexpr auto& gdipdir = g_gei_geo_dipole_dir;
inline constexpr auto& gdiptan = g_gsm_dipole_tilt_angle;
inline constexpr auto& gecldir = g_gei_geo_ecliptic_dir;
inline constexpr auto& gsrodir = g_gei_geo_sun_rot;
inline constexpr auto& gsundir = g_gei_geo_sun_dir;
inline constexpr auto& gsunpar = g_gei_sun_param;
inline constexpr auto& gvernum = g_zenca_version_number;
inline constexpr auto& plibinf = print_zenca_info;
inline constexpr auto& recoor = r_coordinate_values;
inline constexpr auto& recsys = r_coordinate_system;
inline constexpr auto& redate = r_date;
inline constexpr auto& retime = r_time;
inline constexpr auto& ctimhou = cv_dech_to_hms;
inline constexpr auto& ctimmil = cv_msotd_to_hmsms;

inline constexpr auto& tcarsph = t_car_to_sph;
inline constexpr auto& tdmegeo = t_dm_to_geo;
inline constexpr auto& tgeigeo = t_gei_to_geo;
inline constexpr auto& tgeigse = t_gei_to_gse;
inline constexpr auto& tgeigsm = t_gei_to_gsm;
inline constexpr auto& tgeigsq = t_gei_to_gseq;
inline constexpr auto& tgeimag = t_gei_to_mag;
inline constexpr auto& tgeisma = t_gei_to_sm;
inline constexpr auto& tgeodme = t_geo_to_dm;
inline constexpr auto& tgeogei = t_geo_to_gei;
inline constexpr auto& tgeogse = t_geo_to_gse;
inline constexpr auto& tgeogsm = t_geo_to_gsm;
inline constexpr auto& tgeogsq = t_geo_to_gseq;
inline constexpr auto& tgeomag = t_geo_to_mag;
inline constexpr auto& tgeosma = t_geo_to_sm;
inline constexpr auto& tgeovdh = t_geo_to_vdh;
inline constexpr auto& tgsegei = t_gse_to_gei;
inline constexpr auto& tgsegeo = t_gse_to_geo;
inline constexpr auto& tgsegsm = t_gse_to_gsm;
inline constexpr auto& tgsegsq = t_gse_to_gseq;
inline constexpr auto& tgsesr2 = t_gse_to_sr2;
inline constexpr auto& tgsmgei = t_gsm_to_gei;
inline constexpr auto& tgsmgeo = t_gsm_to_geo;
inline constexpr auto& tgsmgse = t_gsm_to_gse;
inline constexpr auto& tgsmgsq = t_gsm_to_gseq;
inline constexpr auto& tgsmmag = t_gsm_to_mag;
inline constexpr auto& tgsmsma = t_gsm_to_sm;
inline constexpr auto& tgsqgei = t_gseq_to_gei;
inline constexpr auto& tgsqgeo = t_gseq_to_geo;
inline constexpr auto& tgsqgse = t_gseq_to_gse;
inline constexpr auto& tgsqgsm = t_gseq_to_gsm;
inline constexpr auto& tmaggei = t_mag_to_gei;
inline constexpr auto& tmaggeo = t_mag_to_geo;
inline constexpr auto& tmaggsm = t_mag_to_gsm;
inline constexpr auto& tmagsma = t_mag_to_sm;
inline constexpr auto& tsmagei = t_sm_to_gei;
inline constexpr auto& tsmageo = t_sm_to_geo;
inline constexpr auto& tsmagsm = t_sm_to_gsm;
inline constexpr auto& tsmamag = t_sm_to_mag;
inline constexpr auto& tsphcar = t_sph_to_car;
inline constexpr auto& tsr2gse = t_sr2_to_gse;
inline constexpr auto& tsr2mfa = t_sr2_to_mfa;
inline constexpr auto& tsr2sre = t_sr2_to_sr;
inline constexpr auto& tsresr2 = t_sr_to_sr2;
inline constexpr auto& tvdhgeo = t_vdh_to_geo;

}  // namespace zencalib
