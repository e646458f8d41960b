// ui-atlas OUT_DIR: draws the screen sprites and icons (coin, key, buttons, markers, arrows, ...) into one
// picture, ui.png, with its region list ui.atlas.json, in OUT_DIR.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace {

// Channels run from 0 to 1 and colour is not multiplied by alpha. The default value is fully
// transparent, which is how a new Canvas starts.
struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

// Takes the channels from 0xRRGGBB: 0xFFC83A gives r 1.0, g 200/255 = 0.784 and b 58/255 = 0.227.
// Alpha is a separate argument.
RGBA Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Source-over of `top` with coverage c onto `base`.
RGBA Over(RGBA base, RGBA top, float c) {
    const float a = std::clamp(top.a * c, 0.0f, 1.0f);
    const float outA = a + base.a * (1 - a);
    // When both layers are fully transparent there is no colour to mix, and returning here avoids
    // a division by zero in mix.
    if (outA <= 0) return {};
    // Each colour is weighted by its alpha and divided by the total, because RGBA holds
    // unmultiplied colour. White at alpha 0.5 over opaque black gives 0.5 with alpha 1.
    auto mix = [&](float t, float b) { return (t * a + b * base.a * (1 - a)) / outA; };
    return {mix(top.r, base.r), mix(top.g, base.g), mix(top.b, base.b), outA};
}

// Coverage of a signed distance (negative inside), one pixel of smoothing.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The result is 0 on the rim, which Cover turns into half coverage. From half a pixel inside the
// pixel is fully painted, and from half a pixel outside it is left alone.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Measures the distance to a box shrunk by r on each side, then subtracts r, which rounds the
// corners. r must not exceed half the shorter side. The 80 pixel high pill_dark spans 2 to 78, so
// its radius of 38 is exactly half and gives round ends.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    // The first term is the distance outside the shrunk box and is 0 within it. The second is the
    // negative depth inside and is 0 outside it. So only one of them counts at any point.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to a convex polygon given counter-clockwise (negative inside), approximated by its edge planes.
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& p) {
    // The largest edge distance wins: a point is inside only when it is behind every edge. Beyond
    // a corner the value is smaller than the true distance, so a grown polygon keeps sharp
    // corners.
    float d = -1e9f;
    for (size_t i = 0; i < p.size(); ++i) {
        auto [ax, ay] = p[i];
        // The remainder wraps the last point round to the first, which closes the outline.
        // Neighbouring points must differ, or len is 0 and the edge has no normal.
        auto [bx, by] = p[(i + 1) % p.size()];
        const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        // Outward normal of a counter-clockwise edge in y-down pixels.
        const float nx = -ey / len, ny = ex / len;
        d = std::max(d, (x - ax) * nx + (y - ay) * ny);
    }
    return d;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
    // The point is projected onto the line, and clamping t to 0..1 holds it between the ends,
    // which gives round caps of radius r. The two ends must differ, or this divides by zero.
    const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(px - ex * t, py - ey * t) - r;
}

// A pixel buffer stored row by row, so pixel (x, y) is at y * w + x. Shapes are blended in the
// order of the calls, so the order inside a drawing function decides what lies on top.
struct Canvas {
    int w, h;
    std::vector<RGBA> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_)) {}
    // Paints a shape given by its distance function (pixel centres, y down).
    void Fill(const std::function<float(float, float)>& dist, RGBA colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float c = Cover(dist(x + 0.5f, y + 0.5f));
                if (c > 0) px[static_cast<size_t>(y * w + x)] = Over(px[static_cast<size_t>(y * w + x)], colour, c);
            }
    }
    // A shape with an outline of width `line` in `edge` and its inside in `fill`.
    void Outlined(const std::function<float(float, float)>& dist, RGBA fill, RGBA edge, float line) {
        // The whole shape is painted in the edge colour first, then the same shape shrunk by line
        // is painted over it. The outline therefore lies inside the border and needs no extra
        // margin, and a see-through fill lets the edge colour show through.
        Fill(dist, edge);
        Fill([&](float x, float y) { return dist(x, y) + line; }, fill);
    }
};

// The name becomes the key in the region list. draw receives a fresh transparent canvas of w by h
// pixels and must keep to that size.
struct Entry {
    std::string name;
    int w, h;
    std::function<void(Canvas&)> draw;
};

const RGBA kInk = Hex(0x4A3426);
const RGBA kWhite = Hex(0xFFFFFF);

void Coin(Canvas& c) {
    const float r = c.w / 2.0f;
    // The radius stops 2 pixels short of the canvas edge, which leaves room for the smoothed rim.
    c.Outlined([&](float x, float y) { return Circle(x, y, r, r, r - 2); }, Hex(0xFFC83A), Hex(0xC98A12), 5);
    c.Fill([&](float x, float y) { return Circle(x, y, r, r, r * 0.58f); }, Hex(0xFFE27A));
    c.Fill([&](float x,
               float y) { return RoundRect(x, y, r - r * 0.12f, r - r * 0.38f, r + r * 0.12f, r + r * 0.38f, 3); },
           Hex(0xE0A020));
    c.Fill([&](float x, float y) { return Circle(x, y, r * 0.62f, r * 0.55f, r * 0.12f); }, Hex(0xFFFFFF, 0.8f));
}

void KeyIcon(Canvas& c) {
    // The key is laid out on a 64 unit square and scaled, so a 96 pixel canvas gives s = 1.5.
    const float s = c.w / 64.0f;
    const RGBA gold = Hex(0xF2C230), edge = Hex(0xA8780E);
    // The larger of one distance and the negative of another cuts the second shape out of the
    // first: a disc of radius 15 with a hole of radius 6.
    auto bow = [&](float x, float y) {
        return std::max(Circle(x, y, 20 * s, 22 * s, 15 * s), -Circle(x, y, 20 * s, 22 * s, 6 * s));
    };
    auto shaft = [&](float x, float y) {
        float d = Segment(x, y, 30 * s, 30 * s, 55 * s, 55 * s, 5 * s);
        d = std::min(d, Segment(x, y, 46 * s, 46 * s, 54 * s, 38 * s, 4 * s));
        return std::min(d, Segment(x, y, 53 * s, 53 * s, 60 * s, 45 * s, 4 * s));
    };
    // The smaller distance joins shapes. Bow and shaft are joined before the outline is drawn, so
    // one outline runs round the whole key.
    auto key = [&](float x, float y) { return std::min(bow(x, y), shaft(x, y)); };
    c.Outlined(key, gold, edge, 3 * s);
    c.Fill([&](float x, float y) { return Circle(x, y, 15 * s, 16 * s, 3 * s); }, Hex(0xFFFFFF, 0.7f));
}

// Returns a painter that runs later, when the entry is drawn. The captures are by value because
// the parameters are gone by then.
std::function<void(Canvas&)> Rounded(RGBA fill, RGBA edge, float radius, float line, bool shade = true) {
    return [=](Canvas& c) {
        auto shape = [&](float x, float y) { return RoundRect(x, y, 2, 2, c.w - 2.0f, c.h - 2.0f, radius); };
        c.Outlined(shape, fill, edge, line);
        if (shade) {  // a lighter top half, as glossy casual buttons have
            // The highlight starts 4 pixels inside the outline and ends at half the height, with a
            // smaller radius to suit the smaller box.
            auto top = [&](float x, float y) {
                return std::max(RoundRect(x, y, line + 4, line + 4, c.w - line - 4.0f, c.h * 0.5f, radius * 0.6f),
                                -1e9f);
            };
            c.Fill(top, Hex(0xFFFFFF, 0.22f));
        }
    };
}

// The centre and radius both come from the width, so the canvas has to be square.
void Disc(Canvas& c, RGBA fill, RGBA edge, float line) {
    const float r = c.w / 2.0f;
    c.Outlined([&](float x, float y) { return Circle(x, y, r, r, r - 2); }, fill, edge, line);
}

// The head ends 5 * s above cy and the body starts 2 * s above it, which leaves a gap of 3 * s for
// the neck. At cy 34 and s 0.9 the figure runs from about 13 to 54, inside a 64 pixel disc.
void Person(Canvas& c, RGBA body, float cx, float cy, float s) {
    c.Fill([&](float x, float y) { return Circle(x, y, cx, cy - 14 * s, 9 * s); }, body);
    c.Fill([&](float x, float y) { return RoundRect(x, y, cx - 14 * s, cy - 2 * s, cx + 14 * s, cy + 22 * s, 10 * s); },
           body);
}

void Eye(Canvas& c, float cx, float cy, float s) {
    // The larger distance keeps only the overlap of two circles. With centres 16 above and below
    // and radius 24, the lens reaches 24 - 16 = 8 units up and down, exactly the radius of the
    // pupil.
    auto lens = [&](float x, float y) {
        return std::max(Circle(x, y, cx, cy + 16 * s, 24 * s), Circle(x, y, cx, cy - 16 * s, 24 * s));
    };
    c.Fill(lens, kWhite);
    c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 8 * s); }, kInk);
    c.Fill([&](float x, float y) { return Circle(x, y, cx + 3 * s, cy - 3 * s, 2.5f * s); }, kWhite);
}

void Arrow(Canvas& c) {
    // Points up: the sign turns it towards the seeker.
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    // The points go top, left, right, which is counter-clockwise on screen as Polygon requires.
    // The reverse order would turn the normals inwards.
    std::vector<std::pair<float, float>> tri{{w / 2, 4}, {4, h * 0.62f}, {w - 4, h * 0.62f}};
    c.Outlined(
        [&](float x, float y) {
            // The stem starts at 50% of the height while the head ends at 62%, so the two overlap
            // before they are outlined as one shape.
            return std::min(Polygon(x, y, tri), RoundRect(x, y, w * 0.32f, h * 0.5f, w * 0.68f, h - 4, 4));
        },
        Hex(0xFF4D4D), kWhite, 4);
}

void Warn(Canvas& c) {
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    std::vector<std::pair<float, float>> tri{{w / 2, 4}, {4, h - 6}, {w - 4, h - 6}};
    // Subtracting 3 moves each side out by 3 pixels, so the base lies at h - 3. The outline of 4
    // is then taken inwards from there.
    c.Outlined([&](float x, float y) { return Polygon(x, y, tri) - 3; }, Hex(0xFFD23A), kInk, 4);
    c.Fill([&](float x, float y) { return Segment(x, y, w / 2, h * 0.35f, w / 2, h * 0.62f, w * 0.06f); }, kInk);
    c.Fill([&](float x, float y) { return Circle(x, y, w / 2, h * 0.78f, w * 0.065f); }, kInk);
}

void Ghost(Canvas& c) {
    const float s = c.w / 96.0f;
    auto body = [&](float x, float y) {
        float d =
            std::min(Circle(x, y, 48 * s, 40 * s, 26 * s), RoundRect(x, y, 22 * s, 40 * s, 74 * s, 78 * s, 4 * s));
        // Cuts three round bites out of the hem, centred at 31, 48 and 65 units. Each circle
        // reaches up to 76 while the body ends at 78, so the bites are 2 units deep.
        for (int i = 0; i < 3; ++i) d = std::max(d, -Circle(x, y, (31 + i * 17) * s, 82 * s, 6 * s));
        return d;
    };
    c.Outlined(body, Hex(0xE8F4FF, 0.9f), Hex(0x6A8FB8), 4 * s);
    c.Fill([&](float x, float y) { return Circle(x, y, 39 * s, 40 * s, 5 * s); }, kInk);
    c.Fill([&](float x, float y) { return Circle(x, y, 57 * s, 40 * s, 5 * s); }, kInk);
}

void Wall(Canvas& c) {
    const float s = c.w / 96.0f;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Odd rows shift left by half a brick. Bricks are 24 wide at a step of 26, and 16 high
            // at a step of 18, which leaves joints of 2 units.
            const float off = (row % 2) * 12 * s;
            const float x0 = 10 * s + col * 26 * s - off, y0 = 14 * s + row * 18 * s;
            c.Fill(
                [&](float x, float y) {
                    // The ends are held within 10 to 86. In odd rows the first brick would start
                    // at -2, so it is cut to 10..22.
                    return RoundRect(x, y, std::max(x0, 10 * s), y0, std::min(x0 + 24 * s, 86 * s), y0 + 16 * s, 2 * s);
                },
                Hex(0xC8643C));
        }
    // Drawn after the bricks so that the arrow lies on top. The line runs on past the base of the
    // head at 74, so the two overlap.
    c.Fill([&](float x, float y) { return Segment(x, y, 14 * s, 48 * s, 80 * s, 48 * s, 5 * s); }, kWhite);
    std::vector<std::pair<float, float>> head{{90 * s, 48 * s}, {74 * s, 34 * s}, {74 * s, 62 * s}};
    c.Fill([&](float x, float y) { return Polygon(x, y, head); }, kWhite);
}

void Bag(Canvas& c) {
    const float s = c.w / 96.0f;
    // The handle is a full ring centred on the top edge of the bag. The body is painted afterwards
    // and hides its lower half.
    c.Fill(
        [&](float x, float y) {
            return std::max(Circle(x, y, 48 * s, 34 * s, 16 * s), -Circle(x, y, 48 * s, 34 * s, 10 * s));
        },
        Hex(0x8A4B14));
    c.Outlined([&](float x, float y) { return RoundRect(x, y, 18 * s, 34 * s, 78 * s, 86 * s, 10 * s); }, Hex(0xFFB02E),
               Hex(0x8A4B14), 4 * s);
    c.Fill([&](float x, float y) { return Circle(x, y, 48 * s, 58 * s, 9 * s); }, Hex(0xFFE27A));
}

void Star(Canvas& c) {
    const float r = c.w / 2.0f, pi = 3.14159265f;
    auto pt = [&](float radius, int i) {
        // Starting at -pi / 2 puts point 0 at the top, since y grows downwards. Steps of 36
        // degrees make even numbers the tips and odd ones the inner corners.
        const float a = -pi / 2 + i * pi / 5;
        return std::pair<float, float>{r + radius * std::cos(a), r + radius * std::sin(a)};
    };
    auto star = [&](float x, float y) {
        // Polygon handles convex shapes only, so the star is put together from five kites, one per
        // tip.
        float d = 1e9f;
        for (int k = 0; k < 5; ++k) {
            // A convex kite: centre, inner corner, tip, next inner corner.
            std::vector<std::pair<float, float>> kite{
                {r, r}, pt(r * 0.42f, 2 * k - 1), pt(r - 4, 2 * k), pt(r * 0.42f, 2 * k + 1)};
            // The points are listed by growing angle, which is clockwise with y down. Polygon
            // needs them counter-clockwise.
            std::reverse(kite.begin(), kite.end());
            d = std::min(d, Polygon(x, y, kite));
        }
        return d;
    };
    c.Outlined(star, Hex(0xFFD23A), Hex(0xC98A12), 3);
}

void Hand(Canvas& c) {
    const float s = c.w / 96.0f;
    const RGBA skin = Hex(0xFFE0C4), edge = Hex(0x8A5A3C);
    auto hand = [&](float x, float y) {
        float d = Segment(x, y, 40 * s, 18 * s, 40 * s, 56 * s, 9 * s);
        d = std::min(d, RoundRect(x, y, 30 * s, 46 * s, 76 * s, 88 * s, 14 * s));
        return d;
    };
    c.Outlined(hand, skin, edge, 4 * s);
}

void Clock(Canvas& c) {
    const float r = c.w / 2.0f;
    c.Fill([&](float x, float y) { return Circle(x, y, r, r, r - 2); }, kWhite);
}

void ClockFace(Canvas& c) {
    const float r = c.w / 2.0f;
    c.Outlined([&](float x, float y) { return Circle(x, y, r, r, r - 2); }, Hex(0x2C3E57, 0.85f), kWhite, 6);
    c.Fill([&](float x, float y) { return Segment(x, y, r, r, r, r * 0.38f, 4); }, kWhite);
    c.Fill([&](float x, float y) { return RoundRect(x, y, r - 10, 0, r + 10, 10, 3); }, kWhite);
}

}  // namespace

// Places all sprites first, then paints each on its own canvas and copies it into the sheet.
// Returns 2 on wrong usage and 1 when the picture cannot be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui-atlas OUT_DIR (writes ui.png and ui.atlas.json)\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<Entry> entries{
        {"coin", 96, 96, Coin},
        {"key", 96, 96, KeyIcon},
        {"btn_green", 320, 120, Rounded(Hex(0x3FC46A), Hex(0x1F7A3C), 40, 6)},
        {"btn_orange", 320, 120, Rounded(Hex(0xFF9A2E), Hex(0xA8520A), 40, 6)},
        {"btn_blue", 320, 120, Rounded(Hex(0x3E9BFF), Hex(0x1A559A), 40, 6)},
        {"btn_purple", 320, 120, Rounded(Hex(0xA36BFF), Hex(0x5A2FA0), 40, 6)},
        {"btn_grey", 320, 120, Rounded(Hex(0xB8C0CC), Hex(0x6A7482), 40, 6)},
        {"tab_on", 200, 96, Rounded(Hex(0xFFD23A), Hex(0xA8780E), 30, 6)},
        {"tab_off", 200, 96, Rounded(Hex(0xFFFFFF, 0.85f), Hex(0x8A96A8), 30, 4, false)},
        {"square_btn", 128, 128, Rounded(Hex(0xFFFFFF), Hex(0x6A7482), 28, 6)},
        {"panel", 300, 400, Rounded(Hex(0xFFF6E4), Hex(0x8A5A3C), 36, 8, false)},
        {"banner", 400, 100, Rounded(Hex(0xFF7043), Hex(0xA83A1A), 30, 6)},
        {"pill_dark", 240, 80, Rounded(Hex(0x000000, 0.45f), Hex(0x000000, 0.0f), 38, 0, false)},
        {"bar_back", 400, 48, Rounded(Hex(0x000000, 0.35f), Hex(0xFFFFFF), 22, 4, false)},
        {"bar_fill", 400, 48, Rounded(Hex(0x5AD66A), Hex(0x2C8A3A), 22, 4, false)},
        {"ring", 160, 160, [](Canvas& c) { Disc(c, Hex(0xFFFFFF, 0.18f), Hex(0xFFFFFF, 0.7f), 6); }},
        {"knob", 96, 96, [](Canvas& c) { Disc(c, Hex(0xFFFFFF, 0.9f), Hex(0x8A96A8), 4); }},
        {"mark_empty", 64, 64, [](Canvas& c) { Disc(c, Hex(0x2C3E57, 0.55f), kWhite, 4); }},
        {"mark_people", 64, 64,
         [](Canvas& c) {
             Disc(c, Hex(0xFF5A5A), kWhite, 4);
             Person(c, kWhite, 32, 34, 0.9f);
         }},
        {"mark_seeker", 64, 64,
         [](Canvas& c) {
             Disc(c, Hex(0x3FC46A), kWhite, 4);
             Person(c, kWhite, 32, 34, 0.9f);
         }},
        {"hider", 96, 96, [](Canvas& c) { Person(c, kWhite, 48, 52, 1.6f); }},
        {"seeker", 96, 96, [](Canvas& c) { Eye(c, 48, 48, 1.5f); }},
        {"ghost", 96, 96, Ghost},
        {"wall", 96, 96, Wall},
        {"bag", 96, 96, Bag},
        {"star", 96, 96, Star},
        {"arrow", 64, 80, Arrow},
        {"warn", 72, 64, Warn},
        {"hand", 96, 96, Hand},
        {"clock", 128, 128, Clock},
        {"clock_face", 128, 128, ClockFace},
        {"white", 16, 16, [](Canvas& c) { c.Fill([](float, float) { return -10.0f; }, kWhite); }},
    };

    // Shelf packing, tallest first, 4 pixels apart.
    const int W = 1024, gap = 4;
    // Holds indexes so that sorting leaves entries alone. Positions in at are stored by entry
    // index, and the region list keeps the order of the table.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps the table order among equal heights, so the same table gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].h > entries[b].h; });
    std::vector<std::pair<int, int>> at(entries.size());
    int x = gap, y = gap, shelf = 0;
    for (size_t i : order) {
        // After panel, ring and the three 128 pixel sprites x is 868, so a 320 pixel button does
        // not fit and opens a new shelf at y = 4 + 400 + 4 = 408. A sprite may be at most 1016
        // pixels wide to fit a shelf at all.
        if (x + entries[i].w + gap > W) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        at[i] = {x, y};
        x += entries[i].w + gap;
        shelf = std::max(shelf, entries[i].h);
    }
    // The height doubles until the last shelf and its gap fit. The present table needs 996 rows,
    // which gives 1024.
    int H = 64;
    while (H < y + shelf + gap) H *= 2;

    // Starts as zeros, so the gaps between sprites stay fully transparent.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(W * H * 4), 0);
    std::string json = "{\n \"texture\": \"Tamblewick/UI/ui\",\n \"sprites\": {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        Canvas c(entries[i].w, entries[i].h);
        entries[i].draw(c);
        auto [ox, oy] = at[i];
        for (int py = 0; py < c.h; ++py)
            for (int px = 0; px < c.w; ++px) {
                const RGBA& p = c.px[static_cast<size_t>(py * c.w + px)];
                std::uint8_t* d = &rgba[static_cast<size_t>(((oy + py) * W + ox + px) * 4)];
                // Rounding instead of cutting off brings a channel back to the byte given to Hex,
                // where a tiny float error could otherwise make 200 into 199.
                d[0] = static_cast<std::uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
                d[1] = static_cast<std::uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
                d[2] = static_cast<std::uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
                d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
            }
        // The region is x, y, width and height in pixels from the top left corner. Names go in
        // without escaping, so they must not hold quotes or backslashes. The last entry gets no
        // comma, as JSON does not allow one there.
        json += "  \"" + entries[i].name + "\": [" + std::to_string(ox) + ", " + std::to_string(oy) + ", " +
                std::to_string(c.w) + ", " + std::to_string(c.h) + "]" + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    json += " }\n}\n";
    // The picture is written first, so when that fails the region list in OUT_DIR is left as it
    // was.
    if (!engine::Renderer::WritePng(out + "/ui.png", W, H, rgba)) return 1;
    std::ofstream(out + "/ui.atlas.json") << json;
    std::printf("ui-atlas: %zu sprites on %d x %d\n", entries.size(), W, H);
    return 0;
}
