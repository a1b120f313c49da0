#pragma once

class QPainter;

namespace tessaloom {

// The one look of the kit's sliders: a 4-pixel rounded track in grey20, the filled part in
// quaternary, a round thumb in the platform grey and, with keyboard focus, a ring in the focus
// accent two pixels clear of the thumb.
struct KitSliderPaint {
    double trackLeft = 0;
    double trackRight = 0;
    double centreY = 0;
    double fillFrom = 0;  // x of the fill's ends; equal ends draw no fill
    double fillTo = 0;
    double thumbX = 0;
    double thumbRadius = 8;
    bool focused = false;
};

void paintKitSlider(QPainter& painter, const KitSliderPaint& paint);

}  // namespace tessaloom
