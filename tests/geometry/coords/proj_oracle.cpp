#include "proj_oracle.h"

#include <proj.h>

ProjPipeline::ProjPipeline(const std::string& definition) { pj_ = proj_create(PJ_DEFAULT_CTX, definition.c_str()); }

ProjPipeline::ProjPipeline(const std::string& source, const std::string& target) {
    pj_ = proj_create_crs_to_crs(PJ_DEFAULT_CTX, source.c_str(), target.c_str(), nullptr);
}

ProjPipeline::~ProjPipeline() {
    if (pj_) proj_destroy(pj_);
}

void ProjPipeline::forward(double& x, double& y) const {
    PJ_COORD c = proj_coord(x, y, 0, 0);
    c = proj_trans(pj_, PJ_FWD, c);
    x = c.xyzt.x;
    y = c.xyzt.y;
}
