#pragma once

// The GLSL ES 3.00 sources of the renderer (the dialect of WebGL2 and phones).
namespace rf::shaders {

inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// The stylised look: the main colour where the light falls, the mid colour in the shade
// with a soft terminator between, and the specular colour as a rim and a highlight.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 u_ColorMain;
uniform vec4 u_MidColor;
uniform vec4 u_SpecColor;
uniform float u_Alpha;
uniform sampler2D u_Texture;
uniform vec3 u_LightDir;
uniform vec3 u_CameraPos;
uniform vec4 u_FogColor;
uniform vec2 u_Fog;
out vec4 o_Color;
void main() {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-u_LightDir);
    vec3 toEye = u_CameraPos - v_WorldPos;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    float ndl = dot(n, l);
    float lit = smoothstep(-0.3, 0.7, ndl);
    vec3 base = mix(u_MidColor.rgb, u_ColorMain.rgb, lit);
    base *= 0.94 + 0.06 * n.y;
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), 36.0) * smoothstep(0.0, 0.25, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * (0.35 + 0.65 * lit);
    vec4 tex = texture(u_Texture, v_UV);
    vec3 color = base * tex.rgb * v_Color.rgb + u_SpecColor.rgb * (spec * 0.5 + rim * 0.4);
    float f = u_Fog.y > u_Fog.x ? clamp((dist - u_Fog.x) / (u_Fog.y - u_Fog.x), 0.0, 1.0) : 0.0;
    color = mix(color, u_FogColor.rgb, f);
    o_Color = vec4(color, u_ColorMain.a * u_Alpha * tex.a * v_Color.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 u_ColorMain;
uniform float u_Alpha;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    vec4 c = u_ColorMain * texture(u_Texture, v_UV) * v_Color;
    o_Color = vec4(c.rgb, c.a * u_Alpha);
}
)";

// A full-screen triangle from gl_VertexID: a vertical gradient with a soft glow in the
// upper middle, drawn behind everything.
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
out vec2 v_Screen;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Screen = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec2 v_Screen;
uniform vec4 u_Top;
uniform vec4 u_Bottom;
out vec4 o_Color;
void main() {
    float t = smoothstep(0.0, 1.0, v_Screen.y);
    vec3 c = mix(u_Bottom.rgb, u_Top.rgb, t);
    float glow = 1.0 - clamp(length((v_Screen - vec2(0.5, 0.62)) * vec2(1.0, 0.8)) * 1.6, 0.0, 1.0);
    c += vec3(0.06) * glow * glow;
    o_Color = vec4(c, 1.0);
}
)";

}  // namespace rf::shaders
