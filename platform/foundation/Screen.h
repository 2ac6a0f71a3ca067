#pragma once

namespace platform::foundation {

/// The main screen's size in points and its scale. The default is a 375×667 phone at scale 2; tests and
/// the driver select the other sizes the layouts care about.
struct ScreenInfo {
    double width = 375;
    double height = 667;
    double scale = 2;
};

class Screen {
  public:
    static ScreenInfo iPhone4() { return {320, 480, 2}; }
    static ScreenInfo iPhone5() { return {320, 568, 2}; }
    static ScreenInfo iPhone6() { return {375, 667, 2}; }
    static ScreenInfo iPhone6Plus() { return {414, 736, 3}; }

    static ScreenInfo main();
    static void setMain(ScreenInfo info);
    /// Back to the default 375×667 screen.
    static void reset();
};

}  // namespace platform::foundation
