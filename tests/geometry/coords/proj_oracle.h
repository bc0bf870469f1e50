#pragma once
// PROJ pipelines as the reference for the conversion engine.

#include <string>

struct PJconsts;

class ProjPipeline {
public:
    explicit ProjPipeline(const std::string& definition);
    // The operation between two coordinate reference systems ("EPSG:4326"), in their own axis order.
    ProjPipeline(const std::string& source, const std::string& target);
    ~ProjPipeline();
    ProjPipeline(const ProjPipeline&) = delete;
    ProjPipeline& operator=(const ProjPipeline&) = delete;
    bool valid() const { return pj_ != nullptr; }
    // Runs the pipeline forward, or backward, on (x, y, 0).
    void forward(double& x, double& y) const;
    void inverse(double& x, double& y) const;

private:
    PJconsts* pj_ = nullptr;
};
