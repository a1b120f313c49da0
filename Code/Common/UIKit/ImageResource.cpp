/*
 * Supplies the shared picture names, each held in a function-local static that is built on the
 * first call and returned by reference. Initialisation of such statics is thread-safe, and later
 * calls return the same object without building the string again.
 */
#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

const ImageResource& ImageResource::icRadioButtonSelected() {
    static const ImageResource resource{"ic_radio_button_selected"};
    return resource;
}

const ImageResource& ImageResource::icRadioButtonUnselected() {
    static const ImageResource resource{"ic_radio_button_unselected"};
    return resource;
}

const ImageResource& ImageResource::iconInfo() {
    static const ImageResource resource{"iconInfo"};
    return resource;
}

const ImageResource& ImageResource::imgDocumentText() {
    static const ImageResource resource{"imgDocumentText"};
    return resource;
}

const ImageResource& ImageResource::imgLogo() {
    static const ImageResource resource{"imgLogo"};
    return resource;
}

const ImageResource& ImageResource::imgSelectFileBg() {
    static const ImageResource resource{"imgSelectFileBg"};
    return resource;
}

const ImageResource& ImageResource::imgSuccessCode() {
    static const ImageResource resource{"imgSuccessCode"};
    return resource;
}

const ImageResource& ImageResource::textAlignmentHintImage() {
    // The name is the whole identity: equality and the hash read nothing else, so two accessors
    // given the same string would count as one picture.
    static const ImageResource resource{"text_alignment_hint_image"};
    return resource;
}

}  // namespace tessaloom
