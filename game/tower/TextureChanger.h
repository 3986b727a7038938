#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/tower/PieceShape.h"

// Gives a piece's material a texture of its own when first enabled.
class TextureChanger : public rf::Component {
public:
    // Name of the picture to use.
    std::string texturte;
    // The look whose material gets the texture ("_Texture").
    rf::Ref<PieceShape> mat;

protected:
    // Sets "_Texture" of `mat` to `texturte`; nothing when either is missing.
    void OnFirstEnable() override {
        if (PieceShape* look = mat.Get(); look && !texturte.empty()) look->properties["_Texture"] = texturte;
    }
};
