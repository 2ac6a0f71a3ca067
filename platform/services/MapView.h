#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/LocationCoordinate.h"
#include "platform/services/UserLocationService.h"
#include "platform/ui/View.h"

namespace platform::services {

class MapView;

/// A pin on the map.
struct MapAnnotation {
    LocationCoordinate2D coordinate;
    std::string title;
};

/// How the shopper's own position is drawn.
struct LocationViewDisplayParam {
    double locationViewOffsetX = 0;
    double locationViewOffsetY = 0;
    bool isAccuracyCircleShow = true;
    bool isRotateAngleValid = true;
};

class MapViewDelegate {
  public:
    virtual ~MapViewDelegate() = default;
    virtual void regionWillChangeAnimated(MapView&, bool) {}
    virtual void regionDidChangeAnimated(MapView&, bool) {}
};

/// The map service's map view: a centre, a zoom level, the shopper's position and pins. Nothing is drawn;
/// the state is kept for tests and the driver. Every move of the centre, by code or by the shopper's drag
/// (`panBy`, the driver's), tells the delegate that the region will change at once and that it did change
/// on a later turn of the main loop, when the move has settled. The delegate is not owned; a report
/// pending when the map goes is dropped.
class MapView : public ui::View {
  public:
    enum class UserTrackingMode { None, Follow, FollowWithHeading };

    static std::shared_ptr<MapView> create(const ui::Rect& frame = {});
    explicit MapView(const ui::Rect& frame = {});

    void setDelegate(MapViewDelegate* delegate) { delegate_ = delegate; }
    MapViewDelegate* delegate() const { return delegate_; }

    /// Kept within 3 to 21.
    void setZoomLevel(double level);
    double zoomLevel() const { return zoom_; }
    bool showsUserLocation = false;
    UserTrackingMode userTrackingMode = UserTrackingMode::None;
    void updateLocationViewWithParam(const LocationViewDisplayParam& param) { displayParam_ = param; }
    const LocationViewDisplayParam& locationViewDisplayParam() const { return displayParam_; }
    /// The shopper's position as the map shows it (only while `showsUserLocation`).
    void updateLocationData(const UserLocation& location) { userLocation_ = location; }
    const std::optional<UserLocation>& userLocation() const { return userLocation_; }

    LocationCoordinate2D centerCoordinate() const { return centre_; }
    void setCenterCoordinate(LocationCoordinate2D centre, bool animated = false);
    /// The shopper drags the map by `dx`, `dy` points (content follows the finger: dragging down shows
    /// what lies north). Points become degrees by the map's scale at the zoom level:
    /// 156543.034 · cos(latitude) / 2^zoom metres per point.
    void panBy(double dx, double dy);

    void addAnnotation(const MapAnnotation& annotation) { annotations_.push_back(annotation); }
    const std::vector<MapAnnotation>& annotations() const { return annotations_; }
    void removeAllAnnotations() { annotations_.clear(); }

    /// The owning screen forwards its appearance; while it is away the map is paused.
    void viewWillAppear() { active_ = true; }
    void viewWillDisappear() { active_ = false; }
    bool isActive() const { return active_; }

    std::string className() const override { return "MapView"; }
    std::string describe() const override;

  private:
    void moveTo(LocationCoordinate2D centre, bool animated);

    MapViewDelegate* delegate_ = nullptr;
    double zoom_ = 12;
    LocationViewDisplayParam displayParam_;
    std::optional<UserLocation> userLocation_;
    LocationCoordinate2D centre_{39.915, 116.404};
    std::vector<MapAnnotation> annotations_;
    bool active_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::services
