#include "content/GameScreens.h"

#include <string>

#include "content/UIBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIShapes.h"
#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ProgressBarView.h"
#include "game/screens/SuccessView.h"
#include "game/tower/mc.h"

namespace content {

namespace {

using namespace uibuild;
using glm::vec2;
using glm::vec4;
using rf::GameObject;
using rf::Image;
using rf::RectTransform;
using rf::Text;
using rf::TextAnchor;

// The screens' own colours beside the UI kit's: white type over the sky.
const vec4 kWhite{1.0f};
const vec4 kTrack{1.0f, 1.0f, 1.0f, 0.45f};
const vec4 kTextShadow{0.25f, 0.1f, 0.2f, 0.35f};

// White type with a soft shadow: it reads on every colour of the sky.
void StyleText(Text& t, float size, vec4 color = kWhite, TextAnchor align = TextAnchor::MiddleCenter) {
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    t.raycastTarget = false;
    t.shadow.enabled = true;
    t.shadow.color = kTextShadow;
    t.shadow.distance = vec2(0.0f, -0.06f * size);
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size, vec4 color = kWhite) {
    GameObject* go = Stretched(parent, name);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    StyleText(*t, size, color);
    return t;
}

Text* Line(GameObject& parent, const std::string& name, const std::string& text, vec2 anchor, vec2 pos, float size) {
    GameObject* go = Rect(parent, name, anchor, pos, {1000.0f, size * 1.4f});
    return Label(*go, "Text", text, size);
}

// A rounded, coloured pill with a white label; a real button that takes taps.
rf::Button* PillButton(GameObject& parent, const std::string& name, const std::string& label, vec4 color, vec2 pos,
                       vec2 size) {
    GameObject* go = Rect(parent, name, {0.5f, 0.5f}, pos, size);
    const int radius = static_cast<int>(size.y * 0.5f);
    DropShadow(*go, radius, 16.0f, vec2(0.0f, -8.0f), 0.28f);
    Image* face = Rounded(*go, color, radius, false);
    face->raycastTarget = true;
    auto* b = go->AddComponent<rf::Button>();
    b->targetGraphic = face;
    Label(*go, "Label", label, size.y * 0.42f);
    return b;
}

template <class V>
V* AddView(GameObject& canvas, const std::string& name, float fadeIn, float fadeOut) {
    GameObject* go = Stretched(canvas, name);
    go->AddComponent<rf::CanvasGroup>();
    V* view = go->AddComponent<V>();
    view->m_FadeInDuration = fadeIn;
    view->m_FadeOutDuration = fadeOut;
    return view;
}

// A disc with a level number at one end of the progress bar.
GameObject* LevelDisc(GameObject& bar, const std::string& name, float x, vec4 color) {
    GameObject* disc = Rect(bar, name, {x, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    DropShadow(*disc, 60, 10.0f, vec2(0.0f, -5.0f), 0.22f);
    auto* img = disc->AddComponent<Image>();
    img->sprite = rf::UIShapes::Circle(60);
    img->color = color;
    img->raycastTarget = false;
    return disc;
}

// Puts a text the ball writes into `parent`, filling it, in the screens' style.
void Adopt(const rf::Ref<Text>& ref, GameObject& parent, float size, vec4 color = kWhite) {
    Text* t = ref.Get();
    if (!t) return;
    t->gameObject().transform().SetParent(&parent.transform(), false);
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) rt->Stretch();
    StyleText(*t, size, color);
}

}  // namespace

GameScreens BuildGameScreens(GameObject& canvasObject, float fadeIn, float fadeOut) {
    if (!canvasObject.GetComponent<RectTransform>()) canvasObject.AddComponent<RectTransform>();
    auto* canvas = canvasObject.AddComponent<rf::Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    // Phones are taller than 9:16 more often than wider: the width decides the scale, so
    // rows never run off the sides and the extra height goes between top and bottom.
    canvas->screenMatchMode = rf::Canvas::ScreenMatchMode::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = 0.0f;

    GameScreens s;

    // Main menu: the level at the top (above the waiting ball), a big Play, the best score
    // under it. Only the button takes taps: the rest
    // of the screen stays free for turning the tower.
    s.menu = AddView<MainMenuView>(canvasObject, "MainMenuView", fadeIn, fadeOut);
    GameObject& menu = s.menu->gameObject();
    s.menu->m_LevelText = Line(menu, "LevelText", "LEVEL 1", {0.5f, 1.0f}, {0.0f, -60.0f}, 120.0f);
    s.menu->m_BestScoreTxt = Line(menu, "BestText", "BEST : 0", {0.5f, 0.0f}, {0.0f, 190.0f}, 54.0f);
    s.menu->m_PlayButton = PillButton(menu, "PlayButton", "PLAY", kGreen, {0.0f, -560.0f}, {560.0f, 180.0f});

    // HUD: score at the top centre, coins at the top right, the level bar below them.
    s.bar = AddView<ProgressBarView>(canvasObject, "ProgressBarView", fadeIn, fadeOut);
    GameObject& hud = s.bar->gameObject();
    GameObject* levelBar = Rect(hud, "LevelBar", {0.5f, 1.0f}, {0.0f, -240.0f}, {720.0f, 40.0f});
    GameObject* track = Stretched(*levelBar, "Track");
    Rounded(*track, kTrack, 20, false);
    GameObject* fill = Stretched(*track, "Fill");
    Rounded(*fill, kPink, 20, false);
    auto* fillRect = fill->GetComponent<RectTransform>();
    fillRect->anchorMax.x = 0.0f;
    s.bar->m_Fill = fillRect;
    LevelDisc(*levelBar, "FromDisc", 0.0f, kPink);
    LevelDisc(*levelBar, "ToDisc", 1.0f, kWhite);
    Rect(hud, "Score", {0.5f, 1.0f}, {0.0f, -340.0f}, {600.0f, 150.0f});
    GameObject* coins = Rect(hud, "Coins", {1.0f, 1.0f}, {-40.0f, -50.0f}, {230.0f, 80.0f});
    Rounded(*coins, vec4(0.0f, 0.0f, 0.0f, 0.18f), 40, false);
    GameObject* coinIcon = Rect(*coins, "Icon", {0.0f, 0.5f}, {42.0f, 0.0f}, {56.0f, 56.0f});
    auto* coinImg = coinIcon->AddComponent<Image>();
    coinImg->sprite = rf::UIShapes::Circle(28);
    coinImg->color = kYellow;
    coinImg->raycastTarget = false;
    Rect(*coins, "Amount", {0.0f, 0.5f}, {150.0f, 0.0f}, {140.0f, 80.0f});

    // Won level: the title the ball writes, Continue.
    s.success = AddView<SuccessView>(canvasObject, "SuccessView", fadeIn, fadeOut);
    GameObject& win = s.success->gameObject();
    Rect(win, "Title", {0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 160.0f});
    Line(win, "Subtitle", "WELL DONE!", {0.5f, 1.0f}, {0.0f, -480.0f}, 60.0f);
    s.success->m_ContinueButton =
        PillButton(win, "ContinueButton", "CONTINUE", kGreen, {0.0f, -420.0f}, {560.0f, 170.0f});

    // Failed level: the share passed the ball writes (under the HUD's score, which stays up),
    // Restart.
    s.failure = AddView<FailureView>(canvasObject, "FailureView", fadeIn, fadeOut);
    GameObject& fail = s.failure->gameObject();
    Rect(fail, "Percentage", {0.5f, 1.0f}, {0.0f, -520.0f}, {1000.0f, 160.0f});
    Line(fail, "Subtitle", "SO CLOSE!", {0.5f, 1.0f}, {0.0f, -690.0f}, 60.0f);
    s.failure->m_RestartButton =
        PillButton(fail, "RestartButton", "RESTART", kOrange, {0.0f, -420.0f}, {560.0f, 170.0f});
    return s;
}

void PlaceBallHud(mc& ball, const GameScreens& screens) {
    auto child = [](rf::Component* view, const char* path) -> GameObject* {
        if (!view) return nullptr;
        rf::Transform* t = view->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    if (GameObject* score = child(screens.bar, "Score")) Adopt(ball.scoreText, *score, 120.0f);
    if (GameObject* amount = child(screens.bar, "Coins/Amount")) {
        Adopt(ball.currencyText, *amount, 52.0f);
        if (Text* t = ball.currencyText.Get()) t->alignment = TextAnchor::MiddleLeft;
    }
    if (GameObject* from = child(screens.bar, "LevelBar/FromDisc")) Adopt(ball.levelFrom, *from, 56.0f);
    if (GameObject* to = child(screens.bar, "LevelBar/ToDisc")) Adopt(ball.levelTo, *to, 56.0f, kInk);
    if (Text* to = ball.levelTo.Get()) to->shadow.enabled = false;
    if (GameObject* title = child(screens.success, "Title")) Adopt(ball.levelText, *title, 96.0f);
    if (GameObject* pct = child(screens.failure, "Percentage")) Adopt(ball.restartPercentage, *pct, 96.0f);
    // A new best shows just above the buttons, clear of the ball and the titles.
    if (Text* record = ball.newRecord.Get()) {
        StyleText(*record, 64.0f, kYellow);
        if (auto* rt = record->gameObject().GetComponent<RectTransform>()) rt->Place({0.5f, 0.5f}, {0.0f, -180.0f}, {1000.0f, 170.0f});
    }
}

}  // namespace content
