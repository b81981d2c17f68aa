/*
 * Sorts a list of markers, lays a chain of parabolic arcs through them and moves the owning object
 * along it. Build orders the markers and sizes the storage, but curves, lengths and durations
 * exist only after RefreshTransforms has read the marker positions; a marker moved later counts
 * from the next refresh. FollowParabola refreshes and restarts the clock, and Update advances it.
 * A time picks an arc, its leftover becomes a length, and that length a point on the chord plus a
 * height. A null parabolaFly means no path, and the object then stays where it is.
 */
#include "flight/parabola_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/time.h"

using namespace engine;

namespace {

float Horizontal(Vec3 a, Vec3 b) { return glm::length(Vec2(b.x - a.x, b.z - a.z)); }

// Text order as people read it: letters compare without case first, case only breaks ties.
bool NameBefore(const SceneObject* a, const SceneObject* b) {
    const std::string& x = a->name();
    const std::string& y = b->name();
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto [ix, iy] = std::mismatch(x.begin(), x.end(), y.begin(), y.end(),
                                  [&](char p, char q) { return lower(p) == lower(q); });
    // Digits compare one at a time, not as numbers: "P10" sorts before "P2" because '1' is less
    // than '2'.
    if (ix != x.end() && iy != y.end()) return lower(*ix) < lower(*iy);
    if (ix != x.end() || iy != y.end()) return iy != y.end();
    return x < y;
}

}  // namespace

ParabolaController::Parabola2D::Parabola2D(float x1, float y1, float x2, float y2, float x3, float y3) {
    float d = (x1 - x2) * (x1 - x3) * (x2 - x3);
    // Two equal x values make d zero, as when B stands straight over an end of the chord; the
    // unequal nudges part them before the division.
    if (d == 0.0f) {
        x1 += 0.00001f;
        x2 += 0.00002f;
        x3 += 0.00003f;
        d = (x1 - x2) * (x1 - x3) * (x2 - x3);
    }
    // Points (0,0), (1,2), (2,0) give d = -2, a = -2, b = 4, c = 0, which puts the vertex E at
    // (1,2).
    a = (x3 * (y2 - y1) + x2 * (y1 - y3) + x1 * (y3 - y2)) / d;
    b = (x3 * x3 * (y1 - y2) + x2 * x2 * (y3 - y1) + x1 * x1 * (y2 - y3)) / d;
    c = (x2 * x3 * (x2 - x3) * y1 + x3 * x1 * (x3 - x1) * y2 + x1 * x2 * (x1 - x2) * y3) / d;
    const float vx = -b / (2.0f * a);
    E = Vec2(vx, f(vx));
    Length = glm::length(Vec2(x3 - x1, y3 - y1));
}

void ParabolaController::Parabola3D::Set(Vec3 a, Vec3 b, Vec3 c) {
    A = a;
    B = b;
    C = c;
    refreshCurve();
}

void ParabolaController::Parabola3D::refreshCurve() {
    // A toss straight up and back has no usable chord, so its height is measured upward instead.
    tooClose = Horizontal(A, B) < 0.1f && Horizontal(B, C) < 0.1f;
    // The length of the two straight legs, not of the curve; durations and GetPositionAtLength
    // share it as their scale.
    Length = glm::length(B - A) + glm::length(C - B);
    straight = false;
    if (tooClose)
        refreshCurveClose();
    else
        refreshCurveNormal();
}

void ParabolaController::Parabola3D::refreshCurveNormal() {
    const float chord = glm::length(C - A);
    if (chord <= 0.0f) {
        // Start and end coincide: no chord to lay the arc along.
        straight = true;
        h = Vec3(0.0f);
        return;
    }
    const Vec3 direction = (C - A) / chord;
    const Vec3 F = ClosestPointInLine(A, direction, B);
    const float rise = glm::length(B - F);
    // B on the chord leaves no height and no direction for it (0 / 0): fly the chord.
    if (rise <= 1e-6f * std::max(1.0f, chord)) {
        straight = true;
        h = Vec3(0.0f);
        return;
    }
    // Signed position of the foot along the chord, so a foot before A or beyond C still puts the
    // arc through B.
    const float footX = glm::dot(direction, B - A);
    // x runs along the chord from A, y is the distance from it: a chord of 10 with B 3 off it at 4
    // gives (0,0), (4,3), (10,0).
    parabola2D = Parabola2D(0.0f, 0.0f, footX, rise, chord, 0.0f);
    heightAxis = (B - F) / rise;
    h = heightAxis * parabola2D.E.y;
}

void ParabolaController::Parabola3D::refreshCurveClose() {
    // The height is laid off from the chord, which already climbs from A to C: the curve rises by
    // B's height over the chord's middle and is back on the chord at C. So the arc meets A, B and C
    // even when A and C are not level, and the next segment starts where this one ends.
    const Vec3 M = (A + C) / 2.0f;
    // For heights A 0, B 5, C 2 the middle is 1 and the parabola peaks at 4: halfway 1 + 4 = 5, at
    // the end 2 + 0 = 2.
    parabola2D = Parabola2D(0.0f, 0.0f, 1.0f, B.y - M.y, 2.0f, 0.0f);
    h = Vec3(0.0f, 1.0f, 0.0f);
    heightAxis = h;
}

Vec3 ParabolaController::Parabola3D::GetPositionAtLength(float len) const {
    // Not clamped: a len beyond Length carries on past C. The share t is even along the chord, not
    // along the curve.
    const float t = Length > 0.0f ? len / Length : 0.0f;
    const Vec3 base = A * (1.0f - t) + C * t;
    if (straight) return base;
    const float X = tooClose ? 2.0f : glm::length(C - A);
    Vec3 position = base + heightAxis * parabola2D.f(t * X);
    if (tooClose) {
        position.x = A.x;
        position.z = A.z;
    }
    return position;
}

void ParabolaController::ParabolaFly::Rebuild(std::vector<SceneObject*>& markers) {
    // Markers are few: an insertion sort keeps equal names in their order without a buffer.
    for (size_t i = 1; i < markers.size(); ++i)
        for (size_t j = i; j > 0 && NameBefore(markers[j], markers[j - 1]); --j)
            std::swap(markers[j], markers[j - 1]);
    Points.assign(markers.begin(), markers.end());
    // Neighbouring arcs share a marker, so 3 markers make 1 arc and 5 make 2; a single marker is
    // valid with no arcs.
    valid_ = !Points.empty() && (Points.size() - 1) % 2 == 0;
    parabolas.assign(valid_ ? (Points.size() - 1) / 2 : 0, Parabola3D());
    partDuration.assign(parabolas.size(), 0.0f);
    completeDuration = 0.0f;
}

void ParabolaController::ParabolaFly::Reserve(size_t markers) {
    Points.reserve(markers);
    parabolas.reserve(markers / 2);
    partDuration.reserve(markers / 2);
}

void ParabolaController::ParabolaFly::RefreshTransforms(float speed) {
    if (!valid_) return;
    // The negated test also sends a NaN speed to 1, along with zero and negative ones.
    if (!(speed > 0.0f)) speed = 1.0f;
    completeDuration = 0.0f;
    for (size_t i = 0; i < parabolas.size(); ++i) {
        parabolas[i].Set(Points[2 * i]->position(), Points[2 * i + 1]->position(),
                         Points[2 * i + 2]->position());
        partDuration[i] = parabolas[i].Length / speed;
        completeDuration += partDuration[i];
    }
}

int ParabolaController::ParabolaFly::GetParabolaIndexAtTime(float time, float& remaining) const {
    int index = 0;
    remaining = time;
    const int last = static_cast<int>(parabolas.size()) - 1;
    // With durations 2 and 3, time 2 stays at the end of arc 0, time 2.5 gives arc 1 with 0.5
    // left, and time 6 gives arc 1 with 4 left, since the last arc takes the whole excess.
    while (index < last && partDuration[static_cast<size_t>(index)] < remaining) {
        remaining -= partDuration[static_cast<size_t>(index)];
        ++index;
    }
    return index;
}

Vec3 ParabolaController::ParabolaFly::GetPositionAtTime(float time) const {
    if (parabolas.empty()) return Points.empty() ? Vec3(0.0f) : Points.front()->position();
    float remaining = 0.0f;
    const size_t index = static_cast<size_t>(GetParabolaIndexAtTime(time, remaining));
    const Parabola3D& segment = parabolas[index];
    const float duration = partDuration[index];
    return segment.GetPositionAtLength(duration > 0.0f ? remaining / duration * segment.Length : 0.0f);
}

Vec3 ParabolaController::ClosestPointInLine(Vec3 origin, Vec3 direction, Vec3 point) {
    // The direction must have unit length, or the projected distance is scaled wrongly.
    return origin + direction * glm::dot(direction, point - origin);
}

void ParabolaController::Build() {
    path_.Rebuild(transforms);
    parabolaFly = path_.valid() ? &path_ : nullptr;
    if (!parabolaFly) log().Error(kOddPointsError);
}

void ParabolaController::Awake() { path_.Reserve(transforms.size()); }

void ParabolaController::Start() {
    Build();
    if (Autostart) {
        RefreshTransforms(Speed);
        FollowParabola();
    }
}

void ParabolaController::Update() {
    if (!parabolaFly) return;
    // Replaced markers are taken over by position without sorting again, and added ones are
    // ignored until the path is rebuilt.
    for (size_t i = 0; i < transforms.size() && i < parabolaFly->Points.size(); ++i)
        parabolaFly->Points[i] = transforms[i];
    if (!Animation) return;
    const float duration = parabolaFly->GetDuration();
    if (animationTime < duration) {
        animationTime += time().deltaTime();
        object().SetPosition(GetPositionAtTime(animationTime));
    } else if (animationTime > duration) {
        // Reached the frame after the end is passed, or after StopFollow, whose FLT_MAX exceeds
        // the duration.
        animationTime = FLT_MAX;
        Animation = false;
    }
}

void ParabolaController::FollowParabola() {
    if (!parabolaFly) return;
    // Must precede the flight: it takes in markers moved since the last refresh and sets the
    // duration Update compares against.
    RefreshTransforms(Speed);
    animationTime = 0.0f;
    object().SetPosition(parabolaFly->Points.front()->position());
    Animation = true;
}

void ParabolaController::RefreshTransforms(float speed) {
    if (parabolaFly) parabolaFly->RefreshTransforms(speed);
}

Vec3 ParabolaController::GetPositionAtTime(float time) const {
    return parabolaFly ? parabolaFly->GetPositionAtTime(time) : object().position();
}

float ParabolaController::GetDuration() const { return parabolaFly ? parabolaFly->GetDuration() : 0.0f; }

std::vector<SceneObject*> ParabolaController::getPoints() const {
    return parabolaFly ? parabolaFly->Points : std::vector<SceneObject*>();
}
