#include "proj_oracle.h"

#include <proj.h>

ProjPipeline::ProjPipeline(const std::string& definition) { pj_ = proj_create(PJ_DEFAULT_CTX, definition.c_str()); }

ProjPipeline::ProjPipeline(const std::string& source, const std::string& target) {
    pj_ = proj_create_crs_to_crs(PJ_DEFAULT_CTX, source.c_str(), target.c_str(), nullptr);
}

ProjPipeline::~ProjPipeline() {
    if (pj_) proj_destroy(pj_);
}

namespace {

void run(PJ* pj, PJ_DIRECTION direction, double& x, double& y) {
    PJ_COORD c = proj_coord(x, y, 0, 0);
    c = proj_trans(pj, direction, c);
    x = c.xyzt.x;
    y = c.xyzt.y;
}

}  // namespace

void ProjPipeline::forward(double& x, double& y) const { run(pj_, PJ_FWD, x, y); }

void ProjPipeline::inverse(double& x, double& y) const { run(pj_, PJ_INV, x, y); }
