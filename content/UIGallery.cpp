/*
 * Builds a one-page scene that shows the UI widgets at work: a header and four cards stacked in a
 * column on one canvas. RegisterUIGallery hands BuildUIGallery to the scene manager, and that
 * function sets up the camera, event system and canvas before one builder per card fills the
 * column. The canvas must carry its Handlers component before BuildControls runs, because the
 * popup's click subscriptions are stored there. The pager's subscription is held by the dots
 * component instead. Most of the code is layout, in canvas units, with y growing upwards, so
 * offsets down from a top edge are negative.
 */
#include "content/UIGallery.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "content/UIBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Blocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollPager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIShapes.h"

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

// The gallery's palette and type scale.
const vec4 kMuted{0.45f, 0.44f, 0.58f, 1.0f};
const vec4 kCard{1.0f, 1.0f, 1.0f, 0.97f};
const vec4 kBlue{0.29f, 0.52f, 1.0f, 1.0f};
// Shared by the parts that lie behind something else: the input field, the progress track, the
// equaliser and timer backs and the list view.
const vec4 kTrack{0.9f, 0.9f, 0.95f, 1.0f};
constexpr float kTitle = 84, kHeading = 44, kBody = 36, kSmall = 28;

// Keeps the gallery's button handlers for as long as its canvas lives.
class Handlers : public rf::Component {
public:
    // Holds three entries once BuildControls is done: open the popup, close it from the blocker,
    // close it from OK.
    std::vector<rf::Subscription> subscriptions;
};

// The text fills its parent, so callers first make a Rect of the size they want and let `align`
// place the words inside it. The Text is returned so that an outline, shadow or new size can be
// set afterwards.
Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size, vec4 color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = Stretched(parent, name);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text doesn't take the pointer, so a tap on a caption goes to the button, toggle or field
    // under it.
    t->raycastTarget = false;
    return t;
}

// A card of the page: a rounded white panel with a soft shadow and a heading.
GameObject* Card(GameObject& column, const std::string& title, float height) {
    GameObject* holder = GameObject::Create(title, &column.transform());
    holder->AddComponent<RectTransform>()->sizeDelta = vec2(1000.0f, height);
    // The column controls its children's heights, so the card states its height to the layout as
    // well as in sizeDelta.
    holder->AddComponent<rf::LayoutElement>()->preferredHeight = height;
    GameObject* body = Stretched(*holder, "Body");
    Rounded(*body, kCard, 36);
    // The shadow goes on the holder, not on the body: DropShadow makes it the first child, so it
    // is drawn before the white panel although it is added after it.
    DropShadow(*holder, 36, 22.0f, vec2(0.0f, -10.0f));
    GameObject* head = Rect(*body, "Heading", {0.0f, 1.0f}, {40.0f, -22.0f}, {900.0f, 60.0f});
    Label(*head, "Text", title, kHeading, kInk, TextAnchor::MiddleLeft);
    // The body is returned, not the holder, so what the builders add lies on the white panel. It
    // has the holder's full size, which lets callers measure from the card's own corners.
    return body;
}

// The outer object carries the button and the shadow, and a stretched child carries the coloured
// face, so the shadow can lie behind the face. The button is placed at its parent's centre; inside
// a Row the layout group then positions it.
rf::Button* PillButton(GameObject& parent, const std::string& label, vec4 color, vec2 size) {
    GameObject* go = Rect(parent, label, {0.5f, 0.5f}, {0, 0}, size);
    DropShadow(*go, 40, 12.0f, vec2(0.0f, -6.0f), 0.25f);
    GameObject* face = Stretched(*go, "Face");
    Image* img = Rounded(*face, color, 40);
    auto* b = go->AddComponent<rf::Button>();
    // The outer object has no image of its own, so the button is pointed at the face.
    b->targetGraphic = img;
    Text* t = Label(*face, "Label", label, kBody, vec4(1.0f));
    t->shadow.enabled = true;
    t->shadow.color = vec4(0.0f, 0.0f, 0.0f, 0.22f);
    t->shadow.distance = vec2(0.0f, -3.0f);
    return b;
}

// The toggle sits on the whole 300 by 70 strip, with the box and the caption as its children. The
// frame is its target graphic, and the inner mark is the graphic that stands for the on state.
rf::Toggle* Switch(GameObject& parent, const std::string& label, bool on) {
    GameObject* go = Rect(parent, label, {0.5f, 0.5f}, {0, 0}, {300.0f, 70.0f});
    auto* toggle = go->AddComponent<rf::Toggle>();
    GameObject* box = Rect(*go, "Box", {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    Image* frame = box->AddComponent<Image>();
    frame->sprite = rf::UIShapes::RoundedFrame(18, 5);
    frame->type = Image::Type::Sliced;
    // The border matches the frame's corner radius of 18, so slicing leaves the corners
    // unstretched.
    frame->border = vec4(18.0f);
    frame->color = kBlue;
    toggle->targetGraphic = frame;
    // An inset of 12 on each side of the 64-unit box leaves a 40-unit mark with space around it
    // inside the frame.
    GameObject* check = Stretched(*box, "Check", 12.0f);
    Image* mark = Rounded(*check, kBlue, 8);
    toggle->graphic = mark;
    // The mark is assigned to the toggle first, so it is already in place when the starting state
    // is set.
    toggle->SetIsOn(on, false);
    GameObject* text = Rect(*go, "Label", {0.0f, 0.5f}, {84.0f, 0.0f}, {216.0f, 70.0f});
    Label(*text, "Text", label, kBody, kInk, TextAnchor::MiddleLeft);
    return toggle;
}

// `top` is the distance down from the parent's top edge, hence the minus sign. The strip is 920
// wide and its children must fit in that: three 280-unit buttons with two gaps of 28 take 896, and
// three switches of 300 with gaps of 10 take exactly 920.
GameObject* Row(GameObject& parent, const std::string& name, float top, float height, float spacing) {
    GameObject* row = Rect(parent, name, {0.5f, 1.0f}, {0.0f, -top}, {920.0f, height});
    auto* h = row->AddComponent<rf::HorizontalLayoutGroup>();
    h->spacing = spacing;
    h->childAlignment = TextAnchor::MiddleLeft;
    return row;
}

// Fills the first card and also builds the popup. The canvas is passed in because the popup is its
// direct child: parented to the card, it would cover only the card and be arranged with its
// contents.
void BuildControls(GameObject& column, GameObject& canvas) {
    GameObject* card = Card(column, "Buttons, toggles, input", 420.0f);
    GameObject* buttons = Row(*card, "Buttons", 100.0f, 110.0f, 28.0f);
    PillButton(*buttons, "PLAY", kGreen, {280.0f, 100.0f});
    rf::Button* shop = PillButton(*buttons, "POPUP", kOrange, {280.0f, 100.0f});
    rf::Button* locked = PillButton(*buttons, "LOCKED", kPink, {280.0f, 100.0f});
    // Shows how a button looks and behaves when it can't be pressed.
    locked->interactable = false;

    GameObject* toggles = Row(*card, "Toggles", 222.0f, 80.0f, 10.0f);
    Switch(*toggles, "Sound", true);
    Switch(*toggles, "Haptics", false);
    Switch(*toggles, "Music", true);

    GameObject* field = Rect(*card, "Field", {0.5f, 1.0f}, {0.0f, -320.0f}, {920.0f, 84.0f});
    Image* fieldBack = Rounded(*field, kTrack, 24);
    auto* input = field->AddComponent<rf::InputField>();
    input->targetGraphic = fieldBack;
    input->contentType = rf::InputField::ContentType::IntegerNumber;
    GameObject* textGo = Stretched(*field, "Text", 0.0f);
    // Narrows the stretched text by 56 in total, 28 on each side. The placeholder below gets the
    // same value so that the hint and the typed number start at the same place; change both
    // together.
    textGo->GetComponent<RectTransform>()->sizeDelta = vec2(-56.0f, 0.0f);
    Text* value = textGo->AddComponent<Text>();
    value->fontSize = kBody;
    value->color = kInk;
    value->alignment = TextAnchor::MiddleLeft;
    // A long number runs on in one line instead of wrapping inside the field.
    value->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    input->textComponent = value;
    Text* hint = Label(*field, "Placeholder", "Numbers only: type a bet", kBody, kMuted, TextAnchor::MiddleLeft);
    hint->GetComponent<RectTransform>()->sizeDelta = vec2(-56.0f, 0.0f);
    input->placeholder = hint;
    // The caret is a child of the text object, so it shares the text's coordinates and moves along
    // with it.
    GameObject* caretGo = Rect(*textGo, "Caret", {0.0f, 1.0f}, {0, 0}, {4.0f, 40.0f});
    Image* caret = caretGo->AddComponent<Image>();
    caret->color = kBlue;
    caret->raycastTarget = false;
    input->caret = caret;
    // Set once the text, placeholder and caret are wired up, so the starting value has its parts
    // to show in. It is all digits, as the content type asks.
    input->SetText("1250");
    GameObject* unit = Rect(*field, "Unit", {1.0f, 0.5f}, {-28.0f, 0.0f}, {300.0f, 84.0f});
    // The colour tag overrides kInk for the word inside it.
    Label(*unit, "Text", "<color=#9A98B5>coins</color>", kSmall, kInk, TextAnchor::MiddleRight);

    // The popup: a dimming blocker over everything, closed by a tap on it or on OK.
    GameObject* popupRoot = Stretched(canvas, "Popup");
    // The popup is added to the canvas after the column, so it comes later in sibling order and is
    // drawn over the cards, including those built after it.
    auto* blocker = popupRoot->AddComponent<rf::Blocker>();
    GameObject* panel = Rect(*popupRoot, "Panel", {0.5f, 0.5f}, {0, 0}, {760.0f, 420.0f});
    DropShadow(*panel, 40, 30.0f, vec2(0.0f, -14.0f), 0.35f);
    GameObject* face = Stretched(*panel, "Face");
    Rounded(*face, vec4(1.0f), 40);
    GameObject* title = Rect(*face, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {680.0f, 70.0f});
    Label(*title, "Text", "Blocker + popup", kHeading, kInk);
    GameObject* msg = Rect(*face, "Message", {0.5f, 1.0f}, {0.0f, -120.0f}, {640.0f, 120.0f});
    Label(*msg, "Text", "Taps outside land on the blocker, never on the page below.", kSmall, kMuted);
    // The holder has the button's own size, because PillButton centres itself in its parent and
    // takes no position.
    GameObject* okHolder = Rect(*face, "OkHolder", {0.5f, 0.0f}, {0.0f, 50.0f}, {260.0f, 96.0f});
    rf::Button* ok = PillButton(*okHolder, "OK", kBlue, {260.0f, 96.0f});
    // Hidden only after its contents are complete. From here on the handlers just switch the
    // active flag; the popup is never rebuilt.
    popupRoot->SetActive(false);
    // The handlers capture a Ref and test it before use, so a click does nothing if the popup is
    // no longer there.
    rf::Ref<GameObject> popup(popupRoot);
    // Taken by reference so that the subscriptions land in the component and last beyond this
    // function.
    auto& keep = canvas.GetComponent<Handlers>()->subscriptions;
    keep.push_back(shop->onClick.Add([popup] {
        if (popup) popup->SetActive(true);
    }));
    keep.push_back(blocker->onClick.Add([popup] {
        if (popup) popup->SetActive(false);
    }));
    keep.push_back(ok->onClick.Add([popup] {
        if (popup) popup->SetActive(false);
    }));
}

// A coin drawn in code: a gold disc with a rim and a shine (a sprite from pixels).
rf::SpritePtr CoinSprite() {
    const int n = 96;
    // Four bytes per pixel, 96 * 96 * 4 = 36864 in total. The cast comes first so that the product
    // is computed in size_t.
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps the pixel's centre to the range -1 to 1. The half-pixel offset keeps the disc
            // symmetric: column 0 gives about -0.99 and column 95 about 0.99.
            const vec2 p((x + 0.5f) / n * 2.0f - 1.0f, (y + 0.5f) / n * 2.0f - 1.0f);
            const float d = glm::length(p);
            // Softens the edge over one pixel. The radius is 48 pixels, so (1 - d) * 48 is the
            // distance to the edge in pixels: d = 0.99 gives an alpha of 0.48, d = 0.97 is clamped
            // to 1 and d of 1 or more gives 0.
            const float a = glm::clamp((1.0f - d) * n * 0.5f, 0.0f, 1.0f);
            // The darker rim takes the outer 22% of the radius, about 10 of the 48 pixels.
            vec4 c = d > 0.78f ? vec4(0.93f, 0.6f, 0.1f, 1.0f) : vec4(1.0f, 0.8f, 0.22f, 1.0f);
            // The shine is strongest at (-0.3, -0.35) and falls to zero at a distance of 1 / 2.2,
            // about 0.45. It therefore never reaches the disc's edge, which is at least 0.53 away.
            const float shine = glm::clamp(1.0f - glm::length(p - vec2(-0.3f, -0.35f)) * 2.2f, 0.0f, 1.0f);
            c = glm::mix(c, vec4(1.0f, 0.97f, 0.8f, 1.0f), shine * 0.8f);
            // Rows follow one another, four bytes to a pixel: x = 1, y = 1 starts at (96 + 1) * 4
            // = 388.
            uint8_t* o = &px[(static_cast<size_t>(y) * n + x) * 4];
            o[0] = static_cast<uint8_t>(c.r * 255);
            o[1] = static_cast<uint8_t>(c.g * 255);
            o[2] = static_cast<uint8_t>(c.b * 255);
            // Colour isn't multiplied by alpha. Pixels outside the disc keep the rim colour at
            // alpha 0, so blending between neighbours at the edge brings in no black.
            o[3] = static_cast<uint8_t>(a * 255);
        }
    return rf::Sprite::Create(std::make_shared<rf::Texture>(n, n, std::move(px)), "Coin");
}

// `pos` is measured from the parent's top left corner. Both callers pass zero and the parent's own
// size, so the filled image lies exactly over its pale background. The sprite may be left out, as
// the equaliser bars do.
Image* Fill(GameObject& parent, const std::string& name, vec2 pos, vec2 size, Image::FillMethod method, float amount,
            vec4 color, rf::SpritePtr sprite = nullptr) {
    GameObject* go = Rect(parent, name, {0.0f, 1.0f}, pos, size);
    auto* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->type = Image::Type::Filled;
    img->fillMethod = method;
    img->fillAmount = amount;
    img->color = color;
    return img;
}

void BuildImages(GameObject& column) {
    GameObject* card = Card(column, "Images and fills", 300.0f);
    // A coin sprite kept square in a wide box.
    GameObject* coin = Rect(*card, "Coin", {0.0f, 1.0f}, {40.0f, -100.0f}, {150.0f, 150.0f});
    auto* coinImg = coin->AddComponent<Image>();
    coinImg->sprite = CoinSprite();
    coinImg->preserveAspect = true;
    GameObject* coinLabel = Rect(*card, "CoinLabel", {0.0f, 1.0f}, {40.0f, -252.0f}, {150.0f, 36.0f});
    Label(*coinLabel, "Text", "sprite", kSmall, kMuted);

    // A horizontal progress bar over a rounded track, with its value on top.
    GameObject* track = Rect(*card, "Track", {0.0f, 1.0f}, {230.0f, -110.0f}, {380.0f, 56.0f});
    Rounded(*track, kTrack, 28);
    // The inset of 6 turns the 380 by 56 track into a 368 by 44 bar. Each radius is half its
    // height, 28 and 22, which gives both fully round ends.
    GameObject* bar = Stretched(*track, "Bar", 6.0f);
    Image* barImg = Rounded(*bar, kGreen, 22);
    // Must follow Rounded, which sets the type to Sliced; the border it set stays in place.
    barImg->type = Image::Type::Filled;  // the nine-slice pill cut at 65%
    barImg->fillAmount = 0.65f;
    // The caption is a fixed string, not computed from fillAmount, so the two have to be changed
    // together. The same goes for the timer's 70% and the group's 50%.
    Text* pct = Label(*track, "Value", "65%", kSmall, vec4(1.0f));
    pct->outline.enabled = true;
    pct->outline.color = vec4(0.1f, 0.4f, 0.2f, 0.8f);
    pct->outline.distance = vec2(2.0f);
    GameObject* barLabel = Rect(*card, "BarLabel", {0.0f, 1.0f}, {230.0f, -180.0f}, {380.0f, 36.0f});
    Label(*barLabel, "Text", "horizontal fill", kSmall, kMuted, TextAnchor::MiddleLeft);

    // Vertical fills: an equaliser of five bars.
    const float levels[5] = {0.35f, 0.8f, 0.55f, 1.0f, 0.25f};
    for (int i = 0; i < 5; ++i) {
        // Bars start every 40 units and are 26 wide, which leaves gaps of 14.
        GameObject* back =
            Rect(*card, "Level" + std::to_string(i), {0.0f, 1.0f}, {230.0f + i * 40.0f, -222.0f}, {26.0f, 60.0f});
        back->AddComponent<Image>()->color = kTrack;
        // The level is a share of the full 60-unit height: 0.35 fills 21 units.
        Fill(*back, "Fill", {0, 0}, {26.0f, 60.0f}, Image::FillMethod::Vertical, levels[i], kBlue);
    }
    GameObject* vLabel = Rect(*card, "VerticalLabel", {0.0f, 1.0f}, {440.0f, -232.0f}, {200.0f, 36.0f});
    Label(*vLabel, "Text", "vertical", kSmall, kMuted, TextAnchor::MiddleLeft);

    // A radial timer ring: a full pale disc, the filled part, and a white hole.
    GameObject* ring = Rect(*card, "Timer", {0.0f, 1.0f}, {660.0f, -96.0f}, {150.0f, 150.0f});
    auto* ringBack = ring->AddComponent<Image>();
    ringBack->sprite = rf::UIShapes::Circle(64);
    ringBack->color = kTrack;
    Image* radial = Fill(*ring, "Fill", {0, 0}, {150.0f, 150.0f}, Image::FillMethod::Radial360, 0.7f, kPink,
                         rf::UIShapes::Circle(64));
    radial->fillOrigin = 2;
    // Added after the fill, so it is drawn over it. A 104-unit disc centred on a 150-unit one
    // leaves a ring 23 units wide.
    GameObject* hole = Rect(*ring, "Hole", {0.5f, 0.5f}, {0, 0}, {104.0f, 104.0f});
    auto* holeImg = hole->AddComponent<Image>();
    holeImg->sprite = rf::UIShapes::Circle(64);
    holeImg->color = vec4(1.0f);
    Label(*hole, "Value", "70%", kSmall, kInk);
    GameObject* rLabel = Rect(*card, "RadialLabel", {0.0f, 1.0f}, {660.0f, -252.0f}, {150.0f, 36.0f});
    Label(*rLabel, "Text", "radial", kSmall, kMuted);

    // A canvas group at half alpha over a nine-slice chip.
    GameObject* chip = Rect(*card, "Group", {0.0f, 1.0f}, {840.0f, -110.0f}, {130.0f, 130.0f});
    // The one alpha fades the chip and its text together, so neither colour has to change.
    chip->AddComponent<rf::CanvasGroup>()->alpha = 0.5f;
    Rounded(*chip, kBlue, 30);
    Label(*chip, "Text", "50%\ngroup", kSmall, vec4(1.0f));
}

void BuildTexts(GameObject& column) {
    GameObject* card = Card(column, "Text", 330.0f);
    GameObject* tags = Rect(*card, "Tags", {0.5f, 1.0f}, {0.0f, -96.0f}, {920.0f, 50.0f});
    // Every visible word stands inside a colour tag, so kInk shows on none of them. Label returns
    // the Text, which lets the outline be set in the same statement.
    Label(*tags, "Text",
          "<color=red>red</color> <color=orange>orange</color> <color=yellow>yellow</color> "
          "<color=green>green</color> <color=cyan>cyan</color> <color=magenta>magenta</color> "
          "<color=#4B84FF>#4B84FF</color>",
          kBody, kInk, TextAnchor::MiddleLeft)
        ->outline = Text::Effect{true, vec4(0.17f, 0.16f, 0.29f, 0.9f), vec2(2.0f)};
    GameObject* para = Rect(*card, "Paragraph", {0.5f, 1.0f}, {0.0f, -158.0f}, {920.0f, 96.0f});
    Label(*para, "Text",
          "Wrapped, centred text: drop the ball through the gaps, dodge the red sectors and "
          "collect coins on the way down. Ünïcödé too: ✓ ★ €",
          kSmall, kMuted, TextAnchor::UpperCenter);
    // Three boxes of 290 and two gaps of 20 take 910 of the row's 920 units.
    GameObject* styles = Row(*card, "Styles", 262.0f, 60.0f, 20.0f);
    GameObject* a = Rect(*styles, "Outline", {0.5f, 0.5f}, {0, 0}, {290.0f, 60.0f});
    Text* outlined = Label(*a, "Text", "OUTLINE", kHeading, vec4(1.0f));
    outlined->outline = Text::Effect{true, kBlue, vec2(3.0f)};
    GameObject* b = Rect(*styles, "Shadow", {0.5f, 0.5f}, {0, 0}, {290.0f, 60.0f});
    Text* shadowed = Label(*b, "Text", "SHADOW", kHeading, kYellow);
    // The offset moves the shadow right and, with a negative y, down.
    shadowed->shadow = Text::Effect{true, vec4(0.35f, 0.2f, 0.0f, 0.55f), vec2(3.0f, -4.0f)};
    GameObject* c = Rect(*styles, "Right", {0.5f, 0.5f}, {0, 0}, {290.0f, 60.0f});
    Label(*c, "Text", "right aligned", kBody, kInk, TextAnchor::MiddleRight);
}

// Updates the pager's page dots.
class PagerDots : public rf::Component {
public:
    // In page order: the index of a dot is the index of its page, counted from 0.
    std::vector<rf::Ref<Image>> dots;
    // Kept in the component so that the page callback lives as long as the dots do.
    rf::Subscription changed;
    // Repaints every dot on each call, so no earlier page has to be remembered. A page outside the
    // range leaves them all pale, and a dot that is gone is skipped.
    void Show(int page) {
        for (size_t i = 0; i < dots.size(); ++i)
            if (Image* d = dots[i].Get())
                d->color = static_cast<int>(i) == page ? kBlue : vec4(0.8f, 0.82f, 0.9f, 1.0f);
    }
};

void BuildLists(GameObject& column) {
    GameObject* card = Card(column, "Scroll list and pager", 620.0f);

    // Fifty rows in a masked, vertically scrolling view.
    GameObject* view = Rect(*card, "List", {0.0f, 1.0f}, {40.0f, -100.0f}, {450.0f, 490.0f});
    Rounded(*view, kTrack, 26);
    view->AddComponent<rf::RectMask>();
    auto* scroll = view->AddComponent<rf::ScrollRect>();
    scroll->horizontal = false;
    // The height starts at 0 because the size fitter derives it from the rows: 50 * 92, plus 49
    // gaps of 12, plus 28 of padding, makes 5216 units to scroll through a 490-unit view.
    GameObject* content = Rect(*view, "Content", {0.5f, 1.0f}, {0, 0}, {450.0f, 0.0f});
    auto* v = content->AddComponent<rf::VerticalLayoutGroup>();
    v->padding = {14, 14, 14, 14};
    v->spacing = 12.0f;
    // The group sets the row widths: 450 less 14 of padding on each side gives 422, in place of
    // the 400 passed to Rect below.
    v->childControlWidth = true;
    v->childForceExpandWidth = true;
    content->AddComponent<rf::ContentSizeFitter>();
    scroll->content = content->GetComponent<RectTransform>();
    const vec4 badges[4] = {kGreen, kOrange, kPink, kBlue};
    for (int i = 1; i <= 50; ++i) {
        GameObject* row = Rect(*content, "Item" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {400.0f, 92.0f});
        Rounded(*row, vec4(1.0f), 22);
        row->AddComponent<rf::Button>();
        GameObject* badge = Rect(*row, "Badge", {0.0f, 0.5f}, {46.0f, 0.0f}, {64.0f, 64.0f});
        auto* badgeImg = badge->AddComponent<Image>();
        badgeImg->sprite = rf::UIShapes::Circle(32);
        // Counting starts at 1, so the first row is orange and every fourth row is green.
        badgeImg->color = badges[i % 4];
        Label(*badge, "Number", std::to_string(i), kSmall, vec4(1.0f));
        GameObject* name = Rect(*row, "Name", {0.0f, 0.5f}, {128.0f, 0.0f}, {200.0f, 60.0f});
        // With the pivot on the left edge, 128 is where the name begins, whatever its width.
        name->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
        Label(*name, "Text", "Level " + std::to_string(i), kBody, kInk, TextAnchor::MiddleLeft);
        GameObject* stars = Rect(*row, "Stars", {1.0f, 0.5f}, {-20.0f, 0.0f}, {140.0f, 60.0f});
        // The pivot on the right edge keeps the stars' box ending 20 units inside the row.
        stars->GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
        // Rows 1, 2 and 3 get two, one and three lit stars, then the pattern repeats. Unlit stars
        // are drawn in grey, not dropped, so each text has three glyphs and the columns line up.
        const std::string starText = i % 3 == 0   ? "★★★"
                                     : i % 3 == 1 ? "★★<color=#D5D6E5>★</color>"
                                                  : "★<color=#D5D6E5>★★</color>";
        Label(*stars, "Text", starText, kBody, kYellow, TextAnchor::MiddleRight);
    }

    // Three pages side by side in a horizontal scroll view that snaps to pages.
    const vec2 pageSize(430.0f, 420.0f);
    GameObject* pager = Rect(*card, "Pager", {0.0f, 1.0f}, {530.0f, -100.0f}, pageSize);
    pager->AddComponent<rf::RectMask>();
    auto* pscroll = pager->AddComponent<rf::ScrollRect>();
    pscroll->vertical = false;
    // Without inertia the content doesn't glide on after a drag, which leaves the settling on a
    // page to the pager.
    pscroll->inertia = false;
    // Three pages of 430 make 1290 units. The layout group has no spacing set, so each page starts
    // a whole view width after the one before.
    GameObject* pages = Rect(*pager, "Pages", {0.0f, 1.0f}, {0, 0}, {pageSize.x * 3, pageSize.y});
    pages->GetComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    pages->AddComponent<rf::HorizontalLayoutGroup>();
    pscroll->content = pages->GetComponent<RectTransform>();
    // The titles, bodies and tints are read with the same index, so a new page needs an entry in
    // each.
    const char* titles[3] = {"Daily reward", "Lucky wheel", "Trophy road"};
    const char* bodies[3] = {"Come back tomorrow for <color=#FFD23F>+50</color> coins",
                             "Spin once a day for a <color=#FFD23F>prize</color>",
                             "Climb the road, open <color=#FFD23F>chests</color>"};
    const vec4 tints[3] = {kPink, kBlue, kGreen};
    for (int i = 0; i < 3; ++i) {
        GameObject* page = Rect(*pages, std::string("Page") + std::to_string(i + 1), {0.5f, 0.5f}, {0, 0}, pageSize);
        // The page itself stays as wide as the view, so snapping is exact; the inset of 10 makes a
        // visible gap of 20 between neighbouring faces.
        GameObject* face = Stretched(*page, "Face", 10.0f);
        Rounded(*face, tints[i], 30);
        GameObject* t = Rect(*face, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, 60.0f});
        Label(*t, "Text", titles[i], kHeading, vec4(1.0f));
        GameObject* big = Rect(*face, "Number", {0.5f, 0.5f}, {0.0f, 10.0f}, {380.0f, 140.0f});
        Text* num = Label(*big, "Text", std::to_string(i + 1), 140.0f, vec4(1.0f, 1.0f, 1.0f, 0.9f));
        num->shadow = Text::Effect{true, vec4(0.0f, 0.0f, 0.0f, 0.18f), vec2(0.0f, -6.0f)};
        GameObject* b = Rect(*face, "Body", {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 90.0f});
        Label(*b, "Text", bodies[i], kSmall, vec4(1.0f));
    }
    auto* pagerComp = pager->AddComponent<rf::ScrollPager>();
    pagerComp->scroll = pscroll;
    // Has to agree with the page loop, the width of Pages and the number of dots, which all use a
    // literal 3.
    pagerComp->pageCount = 3;
    // Uses the pager's x and width, so the centred dots line up with the middle of the page.
    GameObject* dotsRow = Rect(*card, "Dots", {0.0f, 1.0f}, {530.0f, -540.0f}, {pageSize.x, 40.0f});
    auto* h = dotsRow->AddComponent<rf::HorizontalLayoutGroup>();
    h->spacing = 18.0f;
    h->childAlignment = TextAnchor::MiddleCenter;
    auto* dots = dotsRow->AddComponent<PagerDots>();
    for (int i = 0; i < 3; ++i) {
        GameObject* d = Rect(*dotsRow, "Dot" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {24.0f, 24.0f});
        auto* img = d->AddComponent<Image>();
        img->sprite = rf::UIShapes::Circle(12);
        dots->dots.emplace_back(img);
    }
    // The callback runs only when the page changes, so the first page's dot is coloured here;
    // until Show runs, the dots have no colour set.
    dots->Show(0);
    rf::Ref<PagerDots> dotsRef(dots);
    dots->changed = pagerComp->onPageChanged.Add([dotsRef](int page) {
        if (dotsRef) dotsRef->Show(page);
    });
}
}  // namespace

void BuildUIGallery(rf::Scene& scene) {
    GameObject* cam = scene.CreateObject("Camera");
    auto* camera = cam->AddComponent<rf::Camera>();
    camera->gradientBackground = true;
    camera->backgroundTop = vec4(0.42f, 0.36f, 0.93f, 1.0f);
    camera->backgroundBottom = vec4(0.2f, 0.74f, 0.85f, 1.0f);
    scene.CreateObject("EventSystem")->AddComponent<rf::EventSystem>();

    GameObject* canvasGo = scene.CreateObject("Canvas");
    // The canvas needs a rect of its own, since the column and the popup stretch over it.
    canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<rf::Canvas>();
    // The whole page fits on tall phones and on tablets alike.
    canvas->screenMatchMode = rf::Canvas::ScreenMatchMode::Expand;
    canvasGo->AddComponent<Handlers>();

    GameObject* column = Stretched(*canvasGo, "Column");
    auto* v = column->AddComponent<rf::VerticalLayoutGroup>();
    v->padding = {40, 40, 36, 20};
    v->spacing = 20.0f;
    v->childAlignment = TextAnchor::MiddleCenter;
    // Heights come from each child's preferredHeight, while widths are left alone, so the cards
    // stay 1000 wide. The header and cards add up to 130 + 420 + 300 + 330 + 620 = 1800, and four
    // gaps of 20 bring that to 1880 before padding.
    v->childControlHeight = true;

    GameObject* header = GameObject::Create("Header", &column->transform());
    header->AddComponent<RectTransform>()->sizeDelta = vec2(1000.0f, 130.0f);
    header->AddComponent<rf::LayoutElement>()->preferredHeight = 130.0f;
    GameObject* title = Rect(*header, "Title", {0.5f, 1.0f}, {0.0f, 0.0f}, {1000.0f, 90.0f});
    // The title hangs from the header's top edge, and the subtitle, with its pivot at the bottom,
    // stands on the lower one.
    title->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    Text* t = Label(*title, "Text", "UI Gallery", kTitle, vec4(1.0f));
    t->shadow = Text::Effect{true, vec4(0.1f, 0.05f, 0.35f, 0.35f), vec2(0.0f, -5.0f)};
    GameObject* sub = Rect(*header, "Subtitle", {0.5f, 0.0f}, {0.0f, 0.0f}, {1000.0f, 44.0f});
    sub->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    Label(*sub, "Text", "Every widget of the Ringfall UI kit", kSmall, vec4(1.0f, 1.0f, 1.0f, 0.85f));

    // The column stacks its children in the order they are created, so the order of these calls is
    // the order of the cards on the page.
    BuildControls(*column, *canvasGo);
    BuildImages(*column);
    BuildTexts(*column);
    BuildLists(*column);
}

// Passes the build function itself, not a finished scene, so registering creates no objects here.
void RegisterUIGallery(rf::Engine& engine) {
    engine.scenes().RegisterScene(kUIGalleryScene, BuildUIGallery);
}

}  // namespace content
