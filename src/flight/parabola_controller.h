#pragma once
// Flies its object through an odd number of markers, three at a time (start, a point passed
// through, end), each group a parabolic arc in the plane of its points, at a steady rate.
#include <cfloat>
#include <vector>

#include "platform/scene.h"

class ParabolaController : public engine::Behaviour {
public:
    // y = a x^2 + b x + c through three points of a 2D frame.
    class Parabola2D {
    public:
        Parabola2D() = default;
        Parabola2D(float x1, float y1, float x2, float y2, float x3, float y3);
        float f(float x) const { return a * x * x + b * x + c; }

        float a = 0.0f, b = 0.0f, c = 0.0f;
        engine::Vec2 E{0.0f};
        float Length = 0.0f;
    };

    // One arc from A through B to C.
    class Parabola3D {
    public:
        void Set(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
        engine::Vec3 GetPositionAtLength(float len) const;

        float Length = 0.0f;
        engine::Vec3 A{0.0f}, B{0.0f}, C{0.0f};
        Parabola2D parabola2D;
        engine::Vec3 h{0.0f};
        bool tooClose = false;
        // B lies on the chord: the arc has no height and is flown along the chord.
        bool straight = false;

    private:
        // Unit direction from the chord toward B (up for a nearly vertical arc): the height is
        // laid off along it whatever the sign of the vertex.
        engine::Vec3 heightAxis{0.0f};
        void refreshCurve();
        void refreshCurveNormal();
        void refreshCurveClose();
    };

    // The whole path; the marker list is sorted by name in place.
    class ParabolaFly {
    public:
        ParabolaFly() = default;
        explicit ParabolaFly(std::vector<engine::SceneObject*>& markers) { Rebuild(markers); }
        // Makes the path through `markers` again, in the storage it already has.
        void Rebuild(std::vector<engine::SceneObject*>& markers);
        // Room for a path through `markers` points, so building it later allocates nothing.
        void Reserve(size_t markers);
        // False for an even number of markers (none included): there is no path.
        bool valid() const { return valid_; }
        void RefreshTransforms(float speed);
        engine::Vec3 GetPositionAtTime(float time) const;
        int GetParabolaIndexAtTime(float time, float& remaining) const;
        float GetDuration() const { return completeDuration; }

        std::vector<engine::SceneObject*> Points;
        std::vector<Parabola3D> parabolas;
        std::vector<float> partDuration;
        float completeDuration = 0.0f;

    private:
        bool valid_ = false;
    };

    static constexpr const char* kOddPointsError = "ParabolaRoot needs odd number of points";

    void Awake() override;
    void Start() override;
    void Update() override;

    void FollowParabola();
    void RefreshTransforms(float speed);
    engine::Vec3 GetPositionAtTime(float time) const;
    float GetDuration() const;
    std::vector<engine::SceneObject*> getPoints() const;
    void StopFollow() { animationTime = FLT_MAX; }
    static engine::Vec3 ClosestPointInLine(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 point);

    float Speed = 1.0f;
    bool Autostart = true;
    bool Animation = true;
    std::vector<engine::SceneObject*> transforms;

    // Seconds since the flight started.
    float flightTime() const { return animationTime; }

protected:
    float animationTime = FLT_MAX;
    // The path, or null when there is none.
    ParabolaFly* parabolaFly = nullptr;

private:
    void Build();
    // Where the path is kept: made with the scene, built at the start, which may come in play.
    ParabolaFly path_;
};
