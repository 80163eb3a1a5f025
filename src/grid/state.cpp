// The one instance of each state block of the field model and the tracer.
// They start at zero with no arrays; nothing releases them before the end.
#include "grid/fieldmodel_state.hpp"

namespace fieldmodel {

DimGrid dim_grid;
GridRead grid_read;
Rweigh rweigh;
Geopack1 geopack1;
Geopack2 geopack2;

}  // namespace fieldmodel
