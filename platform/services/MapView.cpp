#include "platform/services/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/foundation/MainLoop.h"

namespace platform::services {

std::shared_ptr<MapView> MapView::create(const ui::Rect& frame) {
    return std::make_shared<MapView>(frame);
}

MapView::MapView(const ui::Rect& frame) : View(frame) {}

void MapView::setZoomLevel(double level) {
    zoom_ = std::clamp(level, 3.0, 21.0);
}

void MapView::setCenterCoordinate(LocationCoordinate2D centre, bool animated) {
    moveTo(centre, animated);
}

void MapView::panBy(double dx, double dy) {
    constexpr double kMetresPerDegree = 111320.0;
    const double latitudeRadians = centre_.latitude * std::numbers::pi / 180.0;
    const double metresPerPoint = 156543.034 * std::cos(latitudeRadians) / std::pow(2.0, zoom_);
    LocationCoordinate2D next = centre_;
    next.latitude = std::clamp(centre_.latitude + dy * metresPerPoint / kMetresPerDegree, -85.0, 85.0);
    next.longitude = centre_.longitude - dx * metresPerPoint / (kMetresPerDegree * std::cos(latitudeRadians));
    if (next.longitude > 180) {
        next.longitude -= 360;
    } else if (next.longitude < -180) {
        next.longitude += 360;
    }
    moveTo(next, false);
}

void MapView::moveTo(LocationCoordinate2D centre, bool animated) {
    if (delegate_ != nullptr) {
        delegate_->regionWillChangeAnimated(*this, animated);
    }
    centre_ = centre;
    foundation::MainLoop::main().post([weak = std::weak_ptr<bool>(alive_), this, animated] {
        if (weak.lock() && delegate_ != nullptr) {
            delegate_->regionDidChangeAnimated(*this, animated);
        }
    });
}

std::string MapView::describe() const {
    char line[96];
    std::snprintf(line, sizeof line, "MapView centre %.6f,%.6f zoom %g", centre_.latitude, centre_.longitude,
                  zoom_);
    return line;
}

}  // namespace platform::services
