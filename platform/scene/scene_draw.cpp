#include "platform/scene/scene_draw.h"

#include "platform/scene/scene_flags.h"

#include <GL/gl.h>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::scene {

namespace {

// The drawing state the mode nodes set for what follows them.
struct Modes {
    bool cull = false;
    GLenum polygon = GL_FILL;
    bool flat = false;
    bool operator==(const Modes&) const = default;
};

// Everything that must hold for one run of triangles drawn with one call.
struct RunState {
    uint64_t texture = 0; // the texture's stamp, 0 untextured
    bool twoSided = false;
    bool blend = false;
    bool lines = false;
    Modes modes;
    bool operator==(const RunState&) const = default;
};

struct Item {
    const Node* node = nullptr;
    const Mat4* transform = nullptr;
    std::array<float, 4> colour{};
    Modes modes;
    NodeHandle owner = 0;
    int cullGroup = -1; // the place of its culling circle in the layout's list, -1: none
    float detailSize = FLT_MAX;
};

struct Run {
    RunState state;
    GLint first = 0;
    GLsizei count = 0;
    int userItem = -1; // a user node's place in the frame's items; its draw call, not a run
    // ---- culling ----
    // A run lies within one culling group and has one size, so a frame can leave it out whole.
    int cullGroup = -1;
    float detailSize = FLT_MAX;
};

// A culling group's circle in world coordinates.
struct CullCircle {
    float x = 0, z = 0, radius = 0;
};

// The selectable node that reports a hit on this node: itself or its nearest selectable group.
NodeHandle SelectableOwner(const Scene& scene, const Node& node) {
    for (const Node* at = &node; at; at = at->parent ? scene.Find(at->parent) : nullptr)
        if (at->selectable)
            return at->handle;
    return 0;
}

// The rows of the inverse transpose of the transform's 3 x 3 part, up to a positive factor:
// what turns normals (GL_NORMALIZE makes them unit again).
std::array<float, 9> NormalMatrix(const Mat4& m) {
    // Column-major: element (row r, column c) is m[c * 4 + r].
    auto a = [&](int r, int c) { return m[c * 4 + r]; };
    std::array<float, 9> cof = {
        a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
        a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
        a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
        a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
        a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0),
    };
    const float det = a(0, 0) * cof[0] + a(0, 1) * cof[1] + a(0, 2) * cof[2];
    if (det < 0)
        for (float& v : cof)
            v = -v;
    return cof;
}

void LoadProjection(const Scene::Camera& camera, int width, int height) {
    const double aspect = static_cast<double>(width) / height;
    const double top = camera.nearPlane * std::tan(camera.viewAngle * std::numbers::pi / 360);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-top * aspect, top * aspect, -top, top, camera.nearPlane, camera.farPlane);
}

// The viewing matrix of eye, direction and up, as a look-at builds it.
Mat4 ViewMatrix(const Scene::Camera& camera) {
    auto normalised = [](Vec3 v) {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, -1};
    };
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 f = normalised(camera.direction);
    Vec3 s = cross(f, normalised(camera.up));
    if (s.x == 0 && s.y == 0 && s.z == 0)
        s = cross(f, Vec3{0, 0, 1}); // looking along up: any side will do
    s = normalised(s);
    const Vec3 u = cross(s, f);
    const Vec3 e = camera.eye;
    Mat4 m = Identity();
    m[0] = s.x, m[4] = s.y, m[8] = s.z;
    m[1] = u.x, m[5] = u.y, m[9] = u.z;
    m[2] = -f.x, m[6] = -f.y, m[10] = -f.z;
    m[12] = -(s.x * e.x + s.y * e.y + s.z * e.z);
    m[13] = -(u.x * e.x + u.y * e.y + u.z * e.z);
    m[14] = f.x * e.x + f.y * e.y + f.z * e.z;
    return m;
}

void SetUpLightAndFog(const Scene& scene, const Mat4& view) {
    const Scene::Light& light = scene.GetLight();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    // A directional light: w = 0, pointing towards where the light comes from.
    const GLfloat position[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat diffuse[4] = {light.colour[0], light.colour[1], light.colour[2], 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    const GLfloat ambient[4] = {light.ambient, light.ambient, light.ambient, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    const Scene::Fog& fog = scene.GetFog();
    if (fog.on) {
        glEnable(GL_FOG);
        const bool byDensity = fog.mode == GL_EXP || fog.mode == GL_EXP2;
        glFogi(GL_FOG_MODE, byDensity ? fog.mode : GL_LINEAR);
        const GLfloat colour[4] = {fog.colour[0], fog.colour[1], fog.colour[2], 1};
        glFogfv(GL_FOG_COLOR, colour);
        glFogf(GL_FOG_START, fog.start);
        glFogf(GL_FOG_END, fog.end);
        glFogf(GL_FOG_DENSITY, fog.density);
        glHint(GL_FOG_HINT, GL_DONT_CARE);
    } else {
        glDisable(GL_FOG);
    }
}

GLuint UploadTexture(const Texture& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint filter = texture.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.rgba.data());
    return name;
}

// A mesh with each vertex kept once: a terrain's grid point is met by six triangles, and a
// software renderer works per vertex it is given.
struct SharedMesh {
    Mesh mesh;
    std::vector<uint32_t> indices;
};

struct VertexKey {
    std::array<uint32_t, 11> words{};
    bool operator==(const VertexKey&) const = default;
};
struct VertexKeyHash {
    std::size_t operator()(const VertexKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t w : k.words)
            h = (h ^ w) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

SharedMesh ShareVertices(Mesh mesh) {
    SharedMesh out;
    const std::size_t n = mesh.positions.size();
    const bool colours = mesh.colours.size() == n, tex = mesh.texCoords.size() == 2 * n;
    // Small shapes (boxes, cylinders) have a normal per face and so little to share.
    if (n < 64) {
        out.indices.resize(n);
        for (std::size_t v = 0; v < n; ++v)
            out.indices[v] = static_cast<uint32_t>(v);
        out.mesh = std::move(mesh);
        return out;
    }
    Mesh& unique = out.mesh;
    unique.lines = mesh.lines;
    out.indices.reserve(n);
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> seen;
    seen.reserve(n / 3);
    for (std::size_t v = 0; v < n; ++v) {
        VertexKey key;
        const Vec3 &p = mesh.positions[v], &a = mesh.normals[v];
        const std::array<float, 11> f = {p.x,
                                         p.y,
                                         p.z,
                                         a.x,
                                         a.y,
                                         a.z,
                                         colours ? mesh.colours[v][0] : 0,
                                         colours ? mesh.colours[v][1] : 0,
                                         colours ? mesh.colours[v][2] : 0,
                                         tex ? mesh.texCoords[2 * v] : 0,
                                         tex ? mesh.texCoords[2 * v + 1] : 0};
        for (std::size_t i = 0; i < f.size(); ++i)
            key.words[i] = std::bit_cast<uint32_t>(f[i]);
        const auto [it, added] = seen.emplace(key, static_cast<uint32_t>(unique.positions.size()));
        if (added) {
            unique.positions.push_back(p);
            unique.normals.push_back(a);
            if (colours)
                unique.colours.push_back(mesh.colours[v]);
            if (tex)
                unique.texCoords.insert(unique.texCoords.end(),
                                        {mesh.texCoords[2 * v], mesh.texCoords[2 * v + 1]});
        }
        out.indices.push_back(it->second);
    }
    return out;
}

void PushWords(std::vector<uint32_t>& key, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        key.push_back(std::bit_cast<uint32_t>(values[i]));
}

void PushWide(std::vector<uint32_t>& key, uint64_t value) {
    key.push_back(static_cast<uint32_t>(value));
    key.push_back(static_cast<uint32_t>(value >> 32));
}

} // namespace

struct SceneDrawer::State {
    // The frame being drawn: the walk and what of it is drawn.
    std::vector<VisitedNode> walk;
    std::vector<Item> items;
    std::vector<uint32_t> key;

    // Kept between frames.
    std::vector<uint32_t> layoutKey; // the key of the layout below; empty: none yet
    const Scene* scene_ = nullptr;   // the scene and its revision the walk was taken of
    uint64_t revision = 0;
    std::vector<Run> runs;
    // The same runs with neighbours of one drawing state joined across culling groups and sizes:
    // what a frame without culling draws, with fewer calls.
    std::vector<Run> joinedRuns;
    std::vector<CullCircle> circles; // of the culling groups, by Item::cullGroup
    std::vector<float> distances;    // this frame's for each circle, negative: left out
    std::size_t vertices = 0;
    GLuint buffer = 0, elementBuffer = 0;
    std::size_t normalOffset = 0, colourOffset = 0, texOffset = 0, idOffset = 0;
    std::unordered_map<uint64_t, SharedMesh> meshes;          // by node revision
    std::unordered_map<uint64_t, GLuint> textures;            // by texture stamp
    std::unordered_map<uint64_t, const Texture*> textureData; // this frame's, by stamp
    int rebuilds = 0;
    SceneDrawer::BuildProgress progress;

    QOpenGLFunctions* Functions() { return QOpenGLContext::currentContext()->functions(); }

    void Collect(const Scene& scene) {
        scene.Walk(walk);
        items.clear();
        key.clear();
        textureData.clear();
        circles.clear();
        const Node* lastGroup = nullptr;
        Modes modes;
        for (const VisitedNode& visit : walk) {
            const Node& node = *visit.node;
            switch (node.kind) {
            case NodeKind::FaceMode:
                modes.cull = static_cast<GLenum>(node.values[0]) == GL_FRONT;
                continue;
            case NodeKind::DrawMode: {
                const auto mode = static_cast<GLenum>(node.values[0]);
                if (mode == GL_POINT || mode == GL_LINE || mode == GL_FILL)
                    modes.polygon = mode;
                continue;
            }
            case NodeKind::ShadeMode:
                modes.flat = static_cast<GLenum>(node.values[0]) == GL_FLAT;
                continue;
            default:
                break;
            }
            const bool user = node.kind == NodeKind::User;
            if (!user && !IsGeometry(node.kind))
                continue;
            Item item{&node, &visit.transform, visit.colour, modes, 0, -1, visit.cull.detailSize};
            if (visit.cull.group) {
                if (visit.cull.group != lastGroup)
                    circles.push_back({visit.cull.x, visit.cull.z, visit.cull.radius});
                lastGroup = visit.cull.group;
                item.cullGroup = static_cast<int>(circles.size()) - 1;
                const CullCircle& c = circles.back();
                const float words[] = {c.x, c.z, c.radius, item.detailSize};
                key.push_back(3u);
                key.push_back(static_cast<uint32_t>(item.cullGroup));
                PushWords(key, words, 4);
            } else {
                lastGroup = nullptr;
                if (item.detailSize != FLT_MAX) {
                    key.push_back(4u);
                    PushWords(key, &item.detailSize, 1);
                }
            }
            key.push_back(user ? 1u : 2u);
            PushWide(key, node.revision);
            if (!user) {
                item.owner = SelectableOwner(scene, node);
                PushWords(key, visit.transform.data(), 16);
                PushWords(key, visit.colour.data(), 4);
                key.push_back(static_cast<uint32_t>(modes.cull) | static_cast<uint32_t>(modes.flat) << 1 |
                              static_cast<uint32_t>(modes.polygon) << 2);
                key.push_back(item.owner);
                const Texture* texture = scene.FindTexture(node.texture);
                PushWide(key, texture ? texture->stamp : 0);
                if (texture)
                    textureData[texture->stamp] = texture;
            }
            items.push_back(item);
        }
    }

    const SharedMesh& MeshOf(const Node& node) {
        auto it = meshes.find(node.revision);
        if (it == meshes.end())
            it = meshes.emplace(node.revision, ShareVertices(Tessellate(node))).first;
        return it->second;
    }

    // Lays the frame's items out in world coordinates, run by run, and uploads them.
    void Rebuild(const Scene& scene) {
        ++rebuilds;
        runs.clear();
        std::vector<Vec3> positions, normals;
        std::vector<std::array<float, 4>> colours;
        std::vector<float> texCoords;
        std::vector<std::array<uint8_t, 4>> ids;
        std::vector<uint32_t> elements;
        std::unordered_set<uint64_t> used;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (progress)
                progress(i, items.size());
            const Item& item = items[i];
            const Node& node = *item.node;
            if (node.kind == NodeKind::User) {
                runs.push_back(Run{{}, 0, 0, static_cast<int>(i), item.cullGroup, item.detailSize});
                continue;
            }
            used.insert(node.revision);
            const SharedMesh& shared = MeshOf(node);
            const Mesh& mesh = shared.mesh;
            if (mesh.positions.empty())
                continue;
            const std::size_t n = mesh.positions.size();
            const Texture* texture = scene.FindTexture(node.texture);
            const bool textured = texture && mesh.texCoords.size() == 2 * n;
            RunState state{textured ? texture->stamp : 0, node.flags == kFlagTwoSided, item.colour[3] < 1,
                           mesh.lines, item.modes};
            if (runs.empty() || runs.back().userItem >= 0 || !(runs.back().state == state) ||
                runs.back().cullGroup != item.cullGroup || runs.back().detailSize != item.detailSize)
                runs.push_back(
                    Run{state, static_cast<GLint>(elements.size()), 0, -1, item.cullGroup, item.detailSize});
            runs.back().count += static_cast<GLsizei>(shared.indices.size());
            const auto base = static_cast<uint32_t>(positions.size());
            for (uint32_t index : shared.indices)
                elements.push_back(base + index);
            const Mat4& m = *item.transform;
            const std::array<float, 9> nm = NormalMatrix(m);
            const std::array<uint8_t, 4> id = {static_cast<uint8_t>(item.owner & 0xFF),
                                               static_cast<uint8_t>((item.owner >> 8) & 0xFF),
                                               static_cast<uint8_t>((item.owner >> 16) & 0xFF), 255};
            for (std::size_t v = 0; v < n; ++v) {
                positions.push_back(TransformPoint(m, mesh.positions[v]));
                const Vec3& a = mesh.normals[v];
                normals.push_back({nm[0] * a.x + nm[1] * a.y + nm[2] * a.z,
                                   nm[3] * a.x + nm[4] * a.y + nm[5] * a.z,
                                   nm[6] * a.x + nm[7] * a.y + nm[8] * a.z});
                // A colour per polygon replaces the current one and is opaque.
                colours.push_back(mesh.colours.empty()
                                      ? item.colour
                                      : std::array<float, 4>{mesh.colours[v][0], mesh.colours[v][1],
                                                             mesh.colours[v][2], 1});
                texCoords.push_back(textured ? mesh.texCoords[2 * v] : 0);
                texCoords.push_back(textured ? mesh.texCoords[2 * v + 1] : 0);
                ids.push_back(id);
            }
        }
        // Triangles and textures of what is no longer drawn are forgotten.
        std::erase_if(meshes, [&](const auto& entry) { return !used.contains(entry.first); });
        std::erase_if(textures, [&](const auto& entry) {
            if (textureData.contains(entry.first))
                return false;
            glDeleteTextures(1, &entry.second);
            return true;
        });

        vertices = positions.size();
        QOpenGLFunctions* f = Functions();
        if (!buffer)
            f->glGenBuffers(1, &buffer);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        normalOffset = vertices * sizeof(Vec3);
        colourOffset = normalOffset + vertices * sizeof(Vec3);
        texOffset = colourOffset + vertices * sizeof(float) * 4;
        idOffset = texOffset + vertices * sizeof(float) * 2;
        const std::size_t total = idOffset + vertices * 4;
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
        auto put = [&](std::size_t offset, const void* data, std::size_t bytes) {
            if (bytes)
                f->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                                   static_cast<GLsizeiptr>(bytes), data);
        };
        put(0, positions.data(), normalOffset);
        put(normalOffset, normals.data(), colourOffset - normalOffset);
        put(colourOffset, colours.data(), texOffset - colourOffset);
        put(texOffset, texCoords.data(), idOffset - texOffset);
        put(idOffset, ids.data(), total - idOffset);
        if (!elementBuffer)
            f->glGenBuffers(1, &elementBuffer);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(uint32_t)),
                        elements.data(), GL_STATIC_DRAW);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        layoutKey = key;
        joinedRuns.clear();
        for (const Run& run : runs) {
            Run* last = joinedRuns.empty() ? nullptr : &joinedRuns.back();
            if (last && last->userItem < 0 && run.userItem < 0 && last->state == run.state &&
                last->first + last->count == run.first) {
                last->count += run.count;
                last->cullGroup = -1;
                last->detailSize = FLT_MAX;
            } else {
                joinedRuns.push_back(run);
            }
        }
        if (progress) {
            progress(items.size(), items.size());
            progress(0, 0);
        }
    }

    void Prepare(const Scene& scene) {
        // Without a node callback the walk only changes with the scene.
        if (!scene.HasCallback() && !layoutKey.empty() && &scene == scene_ && scene.Revision() == revision)
            return;
        scene_ = &scene;
        revision = scene.Revision();
        Collect(scene);
        if (layoutKey.empty() || key != layoutKey)
            Rebuild(scene);
    }

    // The distances of this frame's culling groups from the scene's culling, all drawn without.
    void Cull(const Scene& scene) {
        leftOut = 0;
        distances.assign(circles.size(), FLT_MAX);
        if (const GroupCulling& culling = scene.Culling())
            for (std::size_t i = 0; i < circles.size(); ++i)
                distances[i] = culling(circles[i].x, circles[i].z, circles[i].radius);
        threshold = scene.Culling() ? scene.CullThreshold() : 0;
    }

    // Whether this frame leaves the run out: its group is outside the view, or it looks too
    // small from that group's distance.
    bool LeftOut(const Run& run) const {
        if (run.cullGroup < 0)
            return false;
        const float distance = distances[static_cast<std::size_t>(run.cullGroup)];
        if (distance < 0)
            return true;
        return run.detailSize != FLT_MAX && distance > 0 && run.detailSize / distance < threshold;
    }
    float threshold = 0;
    int leftOut = 0; // runs the last frame left out

    static void DrawRun(const Run& run) {
        glDrawElements(run.state.lines ? GL_LINES : GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(run.first) * sizeof(uint32_t)));
    }

    const std::vector<Run>& RunsToDraw(const Scene& scene) const {
        return scene.Culling() ? runs : joinedRuns;
    }

    GLuint TextureName(uint64_t stamp) {
        auto it = textures.find(stamp);
        if (it != textures.end())
            return it->second;
        const auto data = textureData.find(stamp);
        if (data == textureData.end())
            return 0;
        return textures.emplace(stamp, UploadTexture(*data->second)).first->second;
    }

    void BindArrays(bool ids) {
        QOpenGLFunctions* f = Functions();
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (ids) {
            glDisableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, reinterpret_cast<const void*>(idOffset));
        } else {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(normalOffset));
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(colourOffset));
            glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(texOffset));
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void UnbindArrays() {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        Functions()->glBindBuffer(GL_ARRAY_BUFFER, 0);
        Functions()->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void ApplyState(const RunState& s, const RunState* before) {
        const bool all = before == nullptr;
        if (all || s.modes.cull != before->modes.cull) {
            if (s.modes.cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (all || s.modes.polygon != before->modes.polygon)
            glPolygonMode(GL_FRONT_AND_BACK, s.modes.polygon);
        if (all || s.modes.flat != before->modes.flat)
            glShadeModel(s.modes.flat ? GL_FLAT : GL_SMOOTH);
        if (all || s.texture != before->texture) {
            if (s.texture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, TextureName(s.texture));
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            } else {
                glDisable(GL_TEXTURE_2D);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        if (all || s.twoSided != before->twoSided)
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, s.twoSided ? GL_TRUE : GL_FALSE);
        // A translucent colour blends what follows over what lies behind it.
        if (all || s.blend != before->blend) {
            if (s.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (all || s.lines != before->lines) {
            if (s.lines)
                glDisable(GL_LIGHTING); // a line has no surface to light
            else
                glEnable(GL_LIGHTING);
        }
    }
};

SceneDrawer::SceneDrawer() : m_state(std::make_unique<State>()) {}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Draw(const Scene& scene, int width, int height) {
    State& st = *m_state;
    st.Prepare(scene);
    DrawBackground(scene, width, height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    LoadProjection(scene.GetCamera(), width, height);
    const Mat4 view = ViewMatrix(scene.GetCamera());
    SetUpLightAndFog(scene, view);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    st.BindArrays(false);
    st.Cull(scene);
    const RunState* before = nullptr;
    for (const Run& run : st.RunsToDraw(scene)) {
        if (st.LeftOut(run)) {
            ++st.leftOut;
            continue;
        }
        if (run.userItem >= 0) {
            const Item& item = st.items[static_cast<std::size_t>(run.userItem)];
            if (!item.node->userDraw)
                continue;
            st.UnbindArrays();
            const Mat4 modelView = Multiply(view, *item.transform);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(modelView.data());
            glColor4f(item.colour[0], item.colour[1], item.colour[2], item.colour[3]);
            item.node->userDraw();
            // What the node's own code did to the state is not known: set all of it again.
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(view.data());
            st.BindArrays(false);
            before = nullptr;
            continue;
        }
        st.ApplyState(run.state, before);
        before = &run.state;
        st.DrawRun(run);
    }
    st.UnbindArrays();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
}

void SceneDrawer::DrawBackground(const Scene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    const std::array<float, 3>& background = scene.GetBackground();
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneDrawer::SetBuildProgress(BuildProgress progress) {
    m_state->progress = std::move(progress);
}

void SceneDrawer::DrawIds(const Scene& scene, int width, int height) {
    State& st = *m_state;
    st.Prepare(scene);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    LoadProjection(scene.GetCamera(), width, height);
    const Mat4 view = ViewMatrix(scene.GetCamera());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    st.BindArrays(true);
    st.Cull(scene);
    for (const Run& run : st.RunsToDraw(scene))
        if (run.userItem < 0 && !st.LeftOut(run))
            st.DrawRun(run);
    st.UnbindArrays();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
}

void SceneDrawer::Release() {
    State& st = *m_state;
    if (!QOpenGLContext::currentContext())
        return;
    for (const auto& [stamp, name] : st.textures)
        glDeleteTextures(1, &name);
    st.textures.clear();
    if (st.buffer)
        st.Functions()->glDeleteBuffers(1, &st.buffer);
    if (st.elementBuffer)
        st.Functions()->glDeleteBuffers(1, &st.elementBuffer);
    st.elementBuffer = 0;
    st.buffer = 0;
    st.layoutKey.clear();
    st.runs.clear();
    st.joinedRuns.clear();
    st.scene_ = nullptr;
}

SceneDrawer::Counts SceneDrawer::GetCounts() const {
    auto count = [](const std::vector<Run>& runs) {
        return static_cast<int>(
            std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.userItem < 0; }));
    };
    return {m_state->rebuilds, count(m_state->joinedRuns), m_state->vertices, m_state->leftOut,
            count(m_state->runs)};
}

} // namespace platform::scene
