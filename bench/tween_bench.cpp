// Tween updates per frame: the tween system against a minimal hand-written
// loop over flat arrays doing the same arithmetic on the same objects. Each
// iteration runs 600 frames of 10,000 concurrent tweens; `update` reports the
// time per tween update. In the move and mixed cases no tween ends within the
// run; in the churn case every tween lasts 0.25 to 1.2 s and its on-complete
// step issues the next one at once, as station chains do (goal: under 10 ns
// per update, no allocation per completion once warm). Its reference writes
// the ease out in the loop, as a hand-written loop would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/easing_curves.h"
#include "platform/world.h"

namespace hangar {
namespace {

constexpr int kTweens = 10000;
constexpr int kFrames = 600;
constexpr double kFrameTime = 1.0 / 60;
constexpr int kKinds = 6;   // move, path, scale, rotate, shake, fill

double DurationOf(int i) { return 11.0 + (i % 97) * 0.1; }
Vec3 StartOf(int i) { return {static_cast<float>(i % 100) * 0.1f, static_cast<float>(i / 100) * 0.1f, 0}; }
Vec3 TargetOf(int i) { return StartOf(i) + Vec3{3, -2, 1}; }
Ease EaseOf(int i) { return static_cast<Ease>(i % kEaseCount); }
std::vector<Vec3> PathOf(int i) {
  const Vec3 s = StartOf(i);
  return {s + Vec3{1, 1, 0}, s + Vec3{2, 0, 0}, s + Vec3{3, 1, 0}, s + Vec3{4, 0, 0}};
}

float Lerp(float a, float b, float e) { return a * (1 - e) + b * e; }
Vec3 Lerp(Vec3 a, Vec3 b, float e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)}; }

void ReportUpdates(benchmark::State& state) {
  state.counters["update"] = benchmark::Counter(static_cast<double>(kTweens) * kFrames,
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Runs `frame` kFrames times per iteration on a scene built by `setup`, which
// is not timed; nor is tearing the scene down.
template <class Scene, class Setup, class Frame>
void RunFrames(benchmark::State& state, Setup setup, Frame frame) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    setup(*scene);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) frame(*scene);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  ReportUpdates(state);
}

struct Scene {
  World world;
  std::vector<Object*> objects;
  void AddObjects(bool withSprites) {
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      Object& o = world.CreateObject("o");
      o.SetLocalPosition(StartOf(i));
      if (withSprites) o.AddSprite().fillAmount = 0;
      objects.push_back(&o);
    }
  }
};

// The frame around the tweens: the same 10,000 objects and no tweens. Its
// time per object is part of every figure below; subtract it to compare the
// tween work alone.
void BM_FrameBaseline(benchmark::State& state) {
  RunFrames<Scene>(
      state, [](Scene& s) { s.AddObjects(true); }, [](Scene& s) { s.world.Frame(kFrameTime); });
}
BENCHMARK(BM_FrameBaseline)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- three-float moves, ease-out bounce

void BM_MoveTweens(benchmark::State& state) {
  RunFrames<Scene>(
      state,
      [](Scene& s) {
        s.AddObjects(false);
        for (int i = 0; i < kTweens; ++i) {
          const Vec3 t = TargetOf(i);
          s.world.tweens().Move(*s.objects[i], {t.x, t.y, t.z}, DurationOf(i)).Ease(Ease::OutBounce);
        }
      },
      [](Scene& s) { s.world.Frame(kFrameTime); });
}
BENCHMARK(BM_MoveTweens)->Unit(benchmark::kMillisecond);

struct FlatMoves : Scene {
  std::vector<double> start, duration;
  std::vector<Vec3> from, to;
};

void BM_MoveReference(benchmark::State& state) {
  RunFrames<FlatMoves>(
      state,
      [](FlatMoves& s) {
        s.AddObjects(false);
        for (int i = 0; i < kTweens; ++i) {
          s.start.push_back(0);
          s.duration.push_back(DurationOf(i));
          s.from.push_back(StartOf(i));
          s.to.push_back(TargetOf(i));
        }
      },
      [](FlatMoves& s) {
        s.world.Frame(kFrameTime);
        const double now = s.world.gameTime();
        for (int i = 0; i < kTweens; ++i) {
          const float e = easing::Curve(Ease::OutBounce, static_cast<float>((now - s.start[i]) / s.duration[i]));
          s.objects[i]->SetLocalPosition(Lerp(s.from[i], s.to[i], e));
        }
      });
}
BENCHMARK(BM_MoveReference)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- mixed kinds and easings

void BM_MixedTweens(benchmark::State& state) {
  RunFrames<Scene>(
      state,
      [](Scene& s) {
        s.AddObjects(true);
        TweenSystem& tweens = s.world.tweens();
        for (int i = 0; i < kTweens; ++i) {
          Object& o = *s.objects[i];
          const Vec3 t = TargetOf(i);
          const double d = DurationOf(i);
          switch (i % kKinds) {
            case 0: tweens.Move(o, {t.x, t.y, t.z}, d).Ease(EaseOf(i)); break;
            case 1: tweens.MovePath(o, PathOf(i), d).Ease(EaseOf(i)); break;
            case 2: tweens.Scale(o, {.x = 2, .y = 0.5f}, d).Ease(EaseOf(i)); break;
            case 3: tweens.Rotate(o, {.z = -1080}, d).Ease(EaseOf(i)); break;
            case 4: tweens.Shake(o, {0.1f, 0.1f, 0.1f}, d).Ease(EaseOf(i)); break;
            default: tweens.Fill(o, 1, d).Ease(EaseOf(i)); break;
          }
        }
      },
      [](Scene& s) { s.world.Frame(kFrameTime); });
}
BENCHMARK(BM_MixedTweens)->Unit(benchmark::kMillisecond);

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

struct FlatPath {
  std::vector<Vec3> control;   // mirrored first point, the points, mirrored last point
  std::vector<float> ends;     // share of the time at the end of each stretch
};

FlatPath BuildPath(Vec3 start, const std::vector<Vec3>& points) {
  FlatPath path;
  std::vector<Vec3> through{start};
  through.insert(through.end(), points.begin(), points.end());
  const size_t n = through.size();
  path.control.push_back(through[0] * 2 - through[1]);
  path.control.insert(path.control.end(), through.begin(), through.end());
  path.control.push_back(through[n - 1] * 2 - through[n - 2]);
  std::vector<float> lengths(n - 1);
  float total = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 previous = through[i];
    for (int k = 1; k <= 16; ++k) {
      const Vec3 p = CatmullRom(path.control[i], path.control[i + 1], path.control[i + 2], path.control[i + 3],
                                static_cast<float>(k) / 16);
      lengths[i] += (p - previous).Length();
      previous = p;
    }
    total += lengths[i];
  }
  float sum = 0;
  for (float length : lengths) path.ends.push_back((sum += length) / total);
  path.ends.back() = 1;
  return path;
}

Vec3 PathPoint(const FlatPath& path, float e) {
  const size_t i = std::min(static_cast<size_t>(std::upper_bound(path.ends.begin(), path.ends.end(), e) -
                                                path.ends.begin()),
                            path.ends.size() - 1);
  const float begin = i ? path.ends[i - 1] : 0;
  const float local = (e - begin) / (path.ends[i] - begin);
  return CatmullRom(path.control[i], path.control[i + 1], path.control[i + 2], path.control[i + 3], local);
}

struct FlatMixed : Scene {
  std::vector<int> kind;
  std::vector<Ease> ease;
  std::vector<double> start, duration;
  std::vector<Vec3> from, to;      // a shake: its current offset and its amount
  std::vector<FlatPath> paths;     // by tween, used by paths only
};

void BM_MixedReference(benchmark::State& state) {
  RunFrames<FlatMixed>(
      state,
      [](FlatMixed& s) {
        s.AddObjects(true);
        for (int i = 0; i < kTweens; ++i) {
          const int kind = i % kKinds;
          s.kind.push_back(kind);
          s.ease.push_back(EaseOf(i));
          s.start.push_back(0);
          s.duration.push_back(DurationOf(i));
          const Vec3 start = StartOf(i);
          const Vec3 froms[kKinds] = {start, start, {1, 1, 1}, {}, {}, {}};
          const Vec3 tos[kKinds] = {TargetOf(i), {}, {2, 0.5f, 1}, {0, 0, -1080}, {0.1f, 0.1f, 0.1f}, {1, 0, 0}};
          s.from.push_back(froms[kind]);
          s.to.push_back(tos[kind]);
          s.paths.push_back(kind == 1 ? BuildPath(start, PathOf(i)) : FlatPath{});
        }
      },
      [](FlatMixed& s) {
        s.world.Frame(kFrameTime);
        const double now = s.world.gameTime();
        for (int i = 0; i < kTweens; ++i)
          if (s.kind[i] == 4) s.objects[i]->SetLocalPosition(s.objects[i]->localPosition() - s.from[i]);
        for (int i = 0; i < kTweens; ++i) {
          Object& o = *s.objects[i];
          const float e = easing::Curve(s.ease[i], static_cast<float>((now - s.start[i]) / s.duration[i]));
          switch (s.kind[i]) {
            case 0: o.SetLocalPosition(Lerp(s.from[i], s.to[i], e)); break;
            case 1: o.SetLocalPosition(PathPoint(s.paths[i], e)); break;
            case 2: {
              const Vec3 v = Lerp(s.from[i], s.to[i], e);
              o.SetLocalScale({v.x, v.y, o.localScale().z});
              break;
            }
            case 3: o.SetLocalEuler({o.localEuler().x, o.localEuler().y, Lerp(s.from[i].z, s.to[i].z, e)}); break;
            case 4: {
              Random& random = s.world.random();
              const Vec3 a = s.to[i];
              const float left = 1 - e;
              s.from[i] = {random.Range(-a.x, a.x) * left, random.Range(-a.y, a.y) * left,
                           random.Range(-a.z, a.z) * left};
              break;
            }
            default: o.sprite()->fillAmount = Lerp(s.from[i].x, s.to[i].x, e); break;
          }
        }
        for (int i = 0; i < kTweens; ++i)
          if (s.kind[i] == 4) s.objects[i]->SetLocalPosition(s.objects[i]->localPosition() + s.from[i]);
      });
}
BENCHMARK(BM_MixedReference)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- churn: tweens ending and reissued

double ChurnDurationOf(uint32_t n) { return 0.25 + (n % 20) * 0.05; }   // 0.25 .. 1.2 s

// Moves its object back and forth, each move issued by the last one's end.
class Shuttle : public Component {
  HANGAR_CLASS(Shuttle)
 public:
  int index = 0;
  uint32_t moves = 0;
  void Again() {
    ++moves;
    const Vec3 to = moves % 2 ? TargetOf(index) : StartOf(index);
    world().tweens().Move(object(), {to.x, to.y, to.z}, ChurnDurationOf(moves + index), this).Ease(Ease::OutQuad)
        .Then("Again");
  }
};
HANGAR_CLASS_INFO(Shuttle, .steps = {HANGAR_STEP(Shuttle, Again)});

void BM_ChurnTweens(benchmark::State& state) {
  RunFrames<Scene>(
      state,
      [](Scene& s) {
        s.AddObjects(false);
        for (int i = 0; i < kTweens; ++i) {
          auto& shuttle = s.objects[i]->Add<Shuttle>();
          shuttle.index = i;
          shuttle.Again();
        }
        for (int f = 0; f < 120; ++f) s.world.Frame(kFrameTime);   // warm: every tween has ended and been reissued
      },
      [](Scene& s) { s.world.Frame(kFrameTime); });
}
BENCHMARK(BM_ChurnTweens)->Unit(benchmark::kMillisecond);

struct FlatChurn : Scene {
  std::vector<double> start, duration;
  std::vector<Vec3> from, to;
  std::vector<uint32_t> moves;
};

void BM_ChurnReference(benchmark::State& state) {
  RunFrames<FlatChurn>(
      state,
      [](FlatChurn& s) {
        s.AddObjects(false);
        for (int i = 0; i < kTweens; ++i) {
          s.moves.push_back(1);
          s.start.push_back(0);
          s.duration.push_back(ChurnDurationOf(1 + i));
          s.from.push_back(StartOf(i));
          s.to.push_back(TargetOf(i));
        }
      },
      [](FlatChurn& s) {
        s.world.Frame(kFrameTime);
        const double now = s.world.gameTime();
        for (int i = 0; i < kTweens; ++i) {
          double elapsed = now - s.start[i];
          if (elapsed >= s.duration[i]) {
            s.objects[i]->SetLocalPosition(s.to[i]);
            s.start[i] += s.duration[i];
            ++s.moves[i];
            s.duration[i] = ChurnDurationOf(s.moves[i] + i);
            std::swap(s.from[i], s.to[i]);
            elapsed = now - s.start[i];
          }
          const float t = static_cast<float>(elapsed / s.duration[i]);
          const float e = t * (2 - t);   // ease-out quad, written out
          s.objects[i]->SetLocalPosition(Lerp(s.from[i], s.to[i], e));
        }
      });
}
BENCHMARK(BM_ChurnReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hangar
