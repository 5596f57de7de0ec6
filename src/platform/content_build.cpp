// Instantiating parsed scene content into a world.
#include "platform/content.h"

namespace hangar {
namespace {

// Parts whose content type is also the runtime type are assigned whole. Sound and particles have
// content structs of their own and are copied member by member, so a member added there must be
// copied here too. Nothing starts playing yet; Instantiate does that after Awake.
void AddParts(const ObjectContent& content, Object& object) {
  if (content.sprite) object.AddSprite() = *content.sprite;
  if (content.animation) object.AddAnimation() = *content.animation;
  if (content.collider) object.AddCollider() = *content.collider;
  if (content.audio) {
    AudioSource& audio = object.AddAudio();
    audio.clip = content.audio->clip;
    audio.loop = content.audio->loop;
    audio.playOnAwake = content.audio->playOnAwake;
  }
  if (content.particles) {
    ParticleEffect& particles = object.AddParticles();
    particles.startColor = content.particles->startColor;
    particles.count = content.particles->count;
    particles.speed = content.particles->speed;
    particles.duration = content.particles->duration;
    particles.loop = content.particles->loop;
    particles.playOnAwake = content.particles->playOnAwake;
    particles.sortingOrder = content.particles->sortingOrder;
  }
  if (content.camera) object.AddCamera() = *content.camera;
  if (content.path) object.AddPath() = *content.path;
}

// `created` runs parallel to the scene's object list, so an index stored by the parser picks the
// matching live object. It must be complete, since a field may point at a later object.
void AttachComponents(const ObjectContent& content, Object& object, const std::vector<Object*>& created) {
  for (const ComponentContent& c : content.components) {
    std::unique_ptr<Component> component = c.info->create();
    for (const FieldContent& field : c.fields) {
      if (field.objectIndex >= 0) {
        const Object& target = *created[static_cast<size_t>(field.objectIndex)];
        // The parser could store only the name, with id 0. The real id exists only now that the
        // world has made the object.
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
  for (const ObjectContent& content : scene.objects) {
    // The parser accepts only a parent earlier in the file, so its slot is already filled.
    Object* parent = content.parent >= 0 ? created[static_cast<size_t>(content.parent)] : nullptr;
    Object& object = world.CreateObject(content.name, parent);
    object.SetLocalPosition(content.position);
    object.SetLocalEuler(content.rotation);
    object.SetLocalScale(content.scale);
    if (!content.active) object.SetActive(false);
    if (content.survive) object.SurviveLoads();
    AddParts(content, object);
    created.push_back(&object);
  }
  // Every object exists now, so object fields can be set before a component is attached.
  for (size_t i = 0; i < scene.objects.size(); ++i) AttachComponents(scene.objects[i], *created[i], created);
  // Runs before anything plays, because an Awake may still delete or deactivate objects, and the
  // loop below has to see the result.
  world.AwakePending();

  for (Object* object : created) {
    // Deletion takes effect at the end of the frame, so the pointer still works here, but a doomed
    // object should start nothing.
    if (object->destroyPending()) continue;
    // Placed before the active check on purpose: an animation is started on an inactive object
    // too, while sound and particles are not.
    if (SpriteAnimation* animation = object->animation(); animation && animation->playOnStart) animation->Play();
    if (!object->ActiveInHierarchy()) continue;
    if (AudioSource* audio = object->audio(); audio && audio->playOnAwake) audio->Play();
    if (ParticleEffect* particles = object->particles(); particles && particles->playOnAwake) particles->Play();
  }
}

World::SceneLoader MakeSceneLoader(const ContentLibrary& library) {
  return [&library](World& world, int buildIndex) {
    const SceneContent* scene = library.Scene(buildIndex);
    // An unknown index is answered with false before the world is touched.
    if (!scene) return false;
    Instantiate(*scene, world);
    return true;
  };
}

}  // namespace hangar
