// Instantiating parsed scene content into a world.
#include "platform/content.h"

namespace hangar {
namespace {

void AddParts(const ObjectSpec& spec, Object& object) {
  if (spec.sprite) object.AddSprite() = *spec.sprite;
  if (spec.animation) object.AddAnimation() = *spec.animation;
  if (spec.collider) object.AddCollider() = *spec.collider;
  if (spec.audio) {
    AudioSource& audio = object.AddAudio();
    audio.clip = spec.audio->clip;
    audio.loop = spec.audio->loop;
    audio.playOnAwake = spec.audio->playOnAwake;
  }
  if (spec.particles) {
    ParticleEffect& particles = object.AddParticles();
    particles.startColor = spec.particles->startColor;
    particles.count = spec.particles->count;
    particles.speed = spec.particles->speed;
    particles.duration = spec.particles->duration;
    particles.loop = spec.particles->loop;
    particles.playOnAwake = spec.particles->playOnAwake;
    particles.sortingOrder = spec.particles->sortingOrder;
  }
  if (spec.camera) object.AddCamera() = *spec.camera;
  if (spec.path) object.AddPath() = *spec.path;
}

void AttachComponents(const ObjectSpec& spec, Object& object, const std::vector<Object*>& created) {
  for (const ComponentSpec& c : spec.components) {
    std::unique_ptr<Component> component = c.info->create();
    for (const FieldSpec& field : c.fields) {
      if (field.objectIndex >= 0) {
        const Object& target = *created[static_cast<size_t>(field.objectIndex)];
        field.entry->set(*component, ObjectRef{target.name(), target.id()});
      } else {
        field.entry->set(*component, field.value);
      }
    }
    object.AddComponent(std::move(component));
  }
}

}  // namespace

void Instantiate(const SceneContent& scene, World& world) {
  std::vector<Object*> created;
  created.reserve(scene.objects.size());
  for (const ObjectSpec& spec : scene.objects) {
    Object* parent = spec.parent >= 0 ? created[static_cast<size_t>(spec.parent)] : nullptr;
    Object& object = world.CreateObject(spec.name, parent);
    object.SetLocalPosition(spec.position);
    object.SetLocalEuler(spec.rotation);
    object.SetLocalScale(spec.scale);
    if (!spec.active) object.SetActive(false);
    if (spec.survive) object.SurviveLoads();
    AddParts(spec, object);
    created.push_back(&object);
  }
  // Every object exists now, so object fields can be set before a component is attached.
  for (size_t i = 0; i < scene.objects.size(); ++i) AttachComponents(scene.objects[i], *created[i], created);
  world.AwakePending();

  for (Object* object : created) {
    if (object->destroyPending()) continue;
    if (SpriteAnimation* animation = object->animation(); animation && animation->playOnStart) animation->Play();
    if (!object->ActiveInHierarchy()) continue;
    if (AudioSource* audio = object->audio(); audio && audio->playOnAwake) audio->Play();
    if (ParticleEffect* particles = object->particles(); particles && particles->playOnAwake) particles->Play();
  }
}

World::SceneLoader MakeSceneLoader(const ContentLibrary& library) {
  return [&library](World& world, int buildIndex) {
    const SceneContent* scene = library.Scene(buildIndex);
    if (!scene) return false;
    Instantiate(*scene, world);
    return true;
  };
}

}  // namespace hangar
