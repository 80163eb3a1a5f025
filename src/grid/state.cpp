// The one instance of each state block of the field model and the tracer.
// They start at zero with no arrays; nothing releases them before the end.
#include "grid/fieldmodel_state.hpp"

namespace fieldmodel {

thread_local DimGrid dim_grid;
thread_local GridRead grid_read;
thread_local Rweigh rweigh;
thread_local Geopack1 geopack1;
thread_local Geopack2 geopack2;

}  // namespace fieldmodel
