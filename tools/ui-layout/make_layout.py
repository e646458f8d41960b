#!/usr/bin/env python3
"""Writes the screen layout of the game scene (the "UIManager" object of assets/Scenes/Game.json) and the
small screen templates under assets/Tamblewick/Prefabs/UI/. The meta-game panels (wheel, chest, key row,
shops, skin offer, settings, boss intro, tips, no-ads, about) are templates written by tools/ui/make_panels.py
and only placed here. Run from the repository root after changing the layout here; the scene's other
objects are kept as they are."""
import json
import os
import sys

ATLAS = "Tamblewick/UI/ui"
ROOT = "UIManager"
PANELS = "Tamblewick/Prefabs/UI/"
INK = "#4A3426"


def sp(name):
    return {"atlas": ATLAS, "sprite": name}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def full():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def template(name, active=True):
    n = {"name": name, "template": PANELS + name}
    if not active:
        n["active"] = False
    return n


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=None, raycast=False, atlas=ATLAS, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = {"atlas": atlas, "sprite": sprite}
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size=56, color="#FFFFFF", align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, s, pos=(0, 0), size=(600, 90), font=56, color="#FFFFFF", anchor=(0.5, 0.5), align="MiddleCenter",
          bold=False, active=True):
    return node(name, rect(anchor, pos, size), [text(s, font, color, align, bold)], active=active)


def button(name, s, sprite, pos, size=(560, 150), icon=None, font=60, pulse=False, anchor=(0.5, 0.5), extra=None,
           active=True, color="#FFFFFF"):
    kids = []
    if icon:
        kids.append(node("Icon", rect((0, 0.5), (size[1] * 0.55, 0), (size[1] * 0.72, size[1] * 0.72)), [image(icon)]))
        kids.append(node("Label", rect((0, 0), (size[1] * 0.5, 0), (-size[1] * 1.0, 0), (1, 1)),
                         [text(s, font, color, "MiddleCenter", True)]))
    elif s:
        kids.append(node("Label", full(), [text(s, font, color, "MiddleCenter", True)]))
    comps = [image(sprite, raycast=True), {"type": "Button"}, {"type": "UIButton", "IsPlayAnim": pulse}]
    if extra:
        comps += extra
    return node(name, rect(anchor, pos, size), comps, kids, active)


def top_bar():
    gold = node("Gold", rect((0, 1), (190, -110), (300, 96)), [image("pill_dark")], [
        node("Icon", rect((0, 0.5), (48, 0), (84, 84)), [image("coin")]),
        node("Count", rect((0, 0.5), (195, 0), (170, 80)), [text("0", 56, "#FFE27A", "MiddleLeft", True),
                                                            {"type": "CountingNumber", "changeType": 2}]),
    ])
    return node("TopBar", rect((0, 1), (0, 0), (0, 0), (1, 1), (0.5, 1)), None, [gold])


def main_panel():
    P = ROOT + "/MainPanel"
    N = P + "/Normal"
    tabs = node("SeekerCount", rect((0.5, 0.5), (230, -290), (420, 90)), None, [
        button("One", "1 个鬼", "tab_on", (-102, 0), (196, 84), font=40, color=INK),
        button("Two", "2 个鬼", "tab_off", (102, 0), (196, 84), font=40, color=INK),
    ])
    normal = node("Normal", full(), None, [
        button("Hider", "躲藏", "btn_green", (-230, -440), (420, 170), "hider", 68, pulse=True),
        button("Seeker", "寻找", "btn_orange", (230, -440), (420, 170), "seeker", 68),
        tabs,
        button("Through", "穿墙开局", "btn_purple", (-250, -650), (440, 130), "wall", 44),
        button("Invisible", "隐身开局", "btn_blue", (250, -650), (440, 130), "ghost", 44),
        button("Shop", "", "square_btn", (-440, 640), (140, 140), extra=None),
    ])
    # The shop button carries its bag as a child picture.
    normal["children"][-1]["children"] = [node("Icon", rect((0.5, 0.5), (0, 0), (110, 110)), [image("bag")])]
    debug_panel = node("DebugPanel", rect((0.5, 0), (0, 600), (900, 420)), [{"type": "UIItemBase"}], [
        node("Back", full(), [image("panel", raycast=True)]),
        node("LevelList", rect((0.5, 0.5), (-130, 90), (520, 100)), [image("tab_off", raycast=True),
                                                                      {"type": "Dropdown", "captionText": {"ref": P + "/DebugPanel/LevelList/Caption"}}],
             [node("Caption", full(), [text("", 44, INK)])]),
        button("Load", "加载", "btn_green", (280, 90), (240, 100), font=46),
        button("Gold", "+10000", "btn_orange", (0, -80), (420, 110), "coin", 46),
    ], active=False)
    return node("MainPanel", full(), [{
        "type": "MainPanel",
        "SeekersBtnImagess": [{"ref": N + "/SeekerCount/One"}, {"ref": N + "/SeekerCount/Two"}],
        "selectSprite": sp("tab_on"), "noSelectSprite": sp("tab_off"),
        "levelNameLab": {"ref": P + "/LevelName/Label"},
        "NormalGO": {"ref": N},
        "DebugPanel": {"ref": P + "/DebugPanel"},
        "DebugPanelBtn": {"ref": P + "/DebugBtn"},
        "hiderBtn": {"ref": N + "/Hider"}, "seekerBtn": {"ref": N + "/Seeker"},
        "throughBtn": {"ref": N + "/Through"}, "invisibleBtn": {"ref": N + "/Invisible"},
        "shopBtn": {"ref": N + "/Shop"}, "debugGoldBtn": {"ref": P + "/DebugPanel/Gold"},
    }], [
        node("LevelName", rect((0.5, 1), (0, -280), (560, 130)), [image("banner")],
             [node("Label", full(), [text("关卡 1", 80, "#FFFFFF", "MiddleCenter", True)])]),
        normal,
        button("DebugBtn", "调试", "btn_grey", (440, 640), (150, 100), font=40),
        meta_buttons(),
        debug_panel,
    ])


def game_panel():
    G = ROOT + "/GamePanel"
    return node("GamePanel", full(), [{
        "type": "GamePanel",
        "endTimeLab": {"ref": G + "/Hud/Time"},
        "clockWise": {"ref": G + "/Hud/Clock/Fill"},
        "caughtNumGrid": {"ref": G + "/Markers"},
        "ClockWiseGO": {"ref": G + "/Hud/Clock"},
        "emptySprite": sp("mark_empty"), "peopleSprite": sp("mark_people"), "seekerSprite": sp("mark_seeker"),
    }], [
        node("Hud", rect((0.5, 1), (0, -250), (470, 150)), [image("pill_dark")], [
            node("Clock", rect((0, 0.5), (80, 0), (140, 140)), [image("clock_face")], [
                node("Fill", rect((0.5, 0.5), (0, 0), (104, 104)), [image("clock", [0.3, 0.85, 0.45, 0.85], imageType="Filled",
                                                                          fillMethod="Radial360", fillOrigin=2)]),
            ]),
            node("Time", rect((0, 0.5), (300, 0), (280, 110)), [text("0: 60", 76, "#FFFFFF", "MiddleCenter", True)]),
        ]),
        node("Markers", rect((0.5, 1), (10, -375), (470, 70)), [{"type": "GridLayoutGroup", "cellSize": [56, 56], "spacing": [10, 10],
                                                                "constraint": "FixedColumnCount", "constraintCount": 7}]),
    ], active=False)


def result_panel():
    R = ROOT + "/ResultPanel"
    I = R + "/Info"
    W = I + "/WinPanel"
    L = I + "/LosePanel"
    S = I + "/SeekerPanel"
    row = lambda name, title, y: node(name, rect((0.5, 0.5), (0, y), (640, 70)), None, [
        label("Title", title, (-120, 0), (400, 70), 46, INK, align="MiddleLeft"),
        node("Num", rect((0.5, 0.5), (220, 0), (200, 70)), [text("0", 50, "#E08A00", "MiddleRight", True)]),
    ])
    win = node("WinPanel", full(), [{
        "type": "WinPanel",
        "peoplePanel": {"ref": W + "/People"},
        "rescuedNumLab": {"ref": W + "/People/Rescued/Num"},
        "rescuedGoldLab": {"ref": W + "/People/RescuedGold/Num"},
        "collectNumLab": {"ref": W + "/People/Collect/Num"},
        "doubleLab": {"ref": W + "/People/Double/Amount"},
        "doubleBtn": {"ref": W + "/People/Double"},
        "SkinProgressObj": {"ref": W + "/Skin"},
        "SkinProgressImg": {"ref": W + "/Skin/Fill"},
    }], [
        label("Title", "胜利！", (0, 420), (700, 130), 100, "#FF8A00", bold=True),
        # The double gold doubles a hider's gold, so it sits with the hider's details; a seeker's win shows the
        # names there instead (see the seeker panel), above the skin bar.
        node("People", full(), None, [row("Rescued", "救出伙伴", 290), row("RescuedGold", "救人金币", 210),
                                      row("Collect", "收集金币", 130), double_button()]),
        node("Skin", rect((0.5, 0.5), (0, -95), (640, 56)), [image("bar_back")], [
            node("Fill", full(), [image("bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
            label("Label", "新皮肤进度", (0, 52), (640, 44), 36, INK),
        ]),
        button("Next", "下一关", "btn_green", (200, -345), (340, 120), font=58, pulse=True),
    ])
    lose = node("LosePanel", full(), [{
        "type": "LosePanel",
        "seekerTitle": {"ref": L + "/SeekerTitle"},
        "peopleTitle": {"ref": L + "/PeopleTitle"},
        "hideBtn": {"ref": L + "/PeopleTitle/Hide"},
        "skipBtn": {"ref": L + "/Skip"},
    }], [
        label("Title", "失败", (0, 420), (700, 130), 100, "#5A6A8A", bold=True),
        node("PeopleTitle", full(), None, [
            label("Caught", "你被抓住了！", (0, 280), (700, 90), 58, INK),
            button("Hide", "隐身继续", "btn_blue", (0, 60), (560, 150), "ghost", 56, pulse=True),
        ]),
        node("SeekerTitle", rect((0.5, 0.5), (0, 280), (760, 90)), None, [
            node("Label", full(), [text("找到最小数量： 2", 54, INK)])]),
        button("Skip", "跳过关卡", "btn_orange", (200, -345), (340, 120), font=52),
    ])
    # Up to nine names in three rows, between the lose title and the skin bar.
    seeker = node("SeekerPanel", full(), None, [
        node("Caught", rect((0.5, 0.5), (0, 107), (760, 236)), [{"type": "GridLayoutGroup", "cellSize": [240, 72],
                                                                  "spacing": [10, 10], "constraint": "FixedColumnCount",
                                                                  "constraintCount": 3}]),
        button("ThroughAd", "穿墙继续", "btn_purple", (0, -200), (560, 130), "wall", 54, pulse=True),
    ])
    info = node("Info", rect((0.5, 0.5), (0, 0), (900, 1100)), [image("panel", raycast=True)], [
        win, lose, seeker, button("Again", "再玩一次", "btn_blue", (-200, -345), (340, 120), font=54)])
    wheel = template("TurntabelPanel", active=False)
    return node("ResultPanel", full(), [{
        "type": "ResultPanel",
        "resultInfo": {"ref": I}, "losePanel": {"ref": L}, "winPanel": {"ref": W}, "TurntabelPanel": {"ref": R + "/TurntabelPanel"},
        "seekerPanel": {"ref": S}, "seekerAdBtn": {"ref": S + "/ThroughAd"}, "caughtGroup": {"ref": S + "/Caught"},
        "BG": {"ref": R + "/BG"}, "PlayAgainBtnGO": {"ref": I + "/Again"}, "nextLevelBtn": {"ref": W + "/Next"},
        "winColor": [1.0, 0.78, 0.25, 0.55], "loseColor": [0.2, 0.25, 0.4, 0.65],
        "caughtSprite": sp("mark_empty"),
    }], [node("BG", full(), [image("white", [0, 0, 0, 0.5], raycast=True)]), info, wheel], active=False)


def double_button():
    return node("Double", rect((0.5, 0.5), (0, -200), (560, 130)), [image("btn_purple", raycast=True), {"type": "Button"},
                                                                  {"type": "UIButton", "IsPlayAnim": True}], [
        node("Icon", rect((0, 0.5), (80, 0), (96, 96)), [image("coin")]),
        node("Label", rect((0.5, 0.5), (10, 0), (300, 120)), [text("双倍金币", 52, "#FFFFFF", "MiddleCenter", True)]),
        node("Amount", rect((1, 0.5), (-70, 0), (120, 100)), [text("0", 48, "#FFE27A", "MiddleCenter", True)]),
    ])


def small_panels():
    # Written by tools/ui/make_panels.py; placed here, hidden until the flow shows them.
    names = ["BossPanel", "BoxAwardPanel", "SkinAwardPanel", "RoleListPanel", "PetListPanel", "SettingPanel",
             "NoAdsPanel", "TipsPanel"]
    panels = [template(n, active=False) for n in names]
    panels[names.index("SettingPanel")]["set"] = {"SettingPanel": {"JoystickTrans": {"ref": ROOT + "/Joystick/Background"}}}
    return panels


def meta_buttons():
    # The menu's pet, skin and settings buttons down the right edge, under the debug button.
    def panel_button(name, s, y, target):
        return node(name, rect((1, 1), (-95, y), (150, 110)), [image("btn_blue", raycast=True), {"type": "Button"},
                                                                {"type": "UIButton", "IsPlayAnim": False},
                                                                {"type": "PanelButton", "target": {"ref": ROOT + "/" + target},
                                                                 "action": "Show"}],
                    [node("Label", full(), [text(s, 40, "#FFFFFF", "MiddleCenter", True)])])
    return node("MetaButtons", full(), None, [panel_button("SkinsBtn", "皮肤", -430, "RoleListPanel"),
                                              panel_button("PetsBtn", "宠物", -550, "PetListPanel"),
                                              panel_button("SettingsBtn", "设置", -670, "SettingPanel")])


def seeker_signs():
    out = []
    for i in range(2):
        out.append(node("SeekerSign%d" % i, rect((0, 0), (0, 0), (64, 80)), [{"type": "SeekerSign"}],
                        [node("Arrow", full(), [image("arrow")])]))
    for i in range(2):
        out.append(node("Warn%d" % i, rect((0, 0), (0, 0), (72, 64)), [image("warn")], active=False))
    return out


def ui_manager():
    return {
        "name": ROOT,
        "components": [
            {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {
                "type": "UIManager",
                "DisableMask": {"ref": ROOT + "/DisableMask"},
                "variableJoystick": {"ref": ROOT + "/Joystick"},
                "JoystickTrans": {"ref": ROOT + "/Joystick/Background"},
                "topPanel": {"ref": ROOT + "/TopBar"},
                "GoldInfoNumber": {"ref": ROOT + "/TopBar/Gold/Count"},
                "mainPanel": {"ref": ROOT + "/MainPanel"},
                "gamePanel": {"ref": ROOT + "/GamePanel"},
                "resultPanel": {"ref": ROOT + "/ResultPanel"},
                "boxAwardPanel": {"ref": ROOT + "/BoxAwardPanel"},
                "roleListPanel": {"ref": ROOT + "/RoleListPanel"},
                "PetListPanel": {"ref": ROOT + "/PetListPanel"},
                "keyPanel": {"ref": ROOT + "/TopKeyPanel"},
                "bossPanel": {"ref": ROOT + "/BossPanel"},
                "SettingPanel": {"ref": ROOT + "/SettingPanel"},
                "SkinAwardPanel": {"ref": ROOT + "/SkinAwardPanel"},
                "NoAdsPanel": {"ref": ROOT + "/NoAdsPanel"},
                "TipsPanel": {"ref": ROOT + "/TipsPanel"},
                "gudieObj": {"ref": ROOT + "/Guide"},
                "gudieAnim": {"ref": ROOT + "/Guide/Hand"},
                "warnSigns": [{"ref": ROOT + "/Signs/Warn0"}, {"ref": ROOT + "/Signs/Warn1"}],
                "SeekerSigns": [{"ref": ROOT + "/Signs/SeekerSign0"}, {"ref": ROOT + "/Signs/SeekerSign1"}],
                "namePoolObj": {"ref": ROOT + "/Names"},
                "levelList": {"ref": ROOT + "/MainPanel/DebugPanel/LevelList"},
                "levelSelectBtn": {"ref": ROOT + "/MainPanel/DebugPanel/Load"},
                "countDownText": {"ref": ROOT + "/CountDown"},
            },
        ],
        "rect": rect((0, 0), (0, 0), (1080, 1920), (0, 0)),
        "children": [
            node("Names", full()),
            node("Signs", full(), None, seeker_signs()),
            game_panel(),
            node("Joystick", rect((0, 0), (0, 0), (0, 0), (1, 0.55)), [
                {"type": "Joystick", "joystickType": "Fixed", "handleRange": 1, "deadZone": 0.05,
                 "background": {"ref": ROOT + "/Joystick/Background"}, "handle": {"ref": ROOT + "/Joystick/Background/Handle"}}],
                 [node("Background", rect((0.5, 0), (0, 330), (340, 340)),
                       [image("ring", [1, 1, 1, 0.45], atlas="Tamblewick/Sprites/stick")],
                       [node("Handle", rect((0.5, 0.5), (0, 0), (150, 150)),
                             [image("knob", [1, 1, 1, 0.85], atlas="Tamblewick/Sprites/stick")])])]),
            node("Guide", rect((0.5, 0), (0, 420), (600, 420)), None, [
                node("Ring", rect((0.5, 0.5), (0, 40), (300, 300)), [image("ring")]),
                node("Hand", rect((0.5, 0.5), (40, -10), (170, 170)), [image("hand")]),
                node("Tip", rect((0.5, 0.5), (0, -180), (720, 96)), [image("pill_dark")],
                     [node("Label", full(), [text("按住屏幕拖动来移动", 50, "#FFFFFF", "MiddleCenter", True)])]),
            ], active=False),
            label("CountDown", "3", (0, 200), (400, 400), 300, "#FFFFFF", bold=True, active=False),
            main_panel(),
            result_panel(),
        ] + small_panels() + [
            # Gold and keys stay in sight over the pop-ups (the shops, the chest); their bodies keep clear of them.
            top_bar(),
            template("TopKeyPanel"),
            template("TouchArea"),
            {"name": "FPS", "components": [{"type": "FPSDisplay"}]},
            node("DisableMask", full(), [image("white", [0, 0, 0, 0.01], raycast=True)], active=False),
        ],
    }


def templates():
    return {
        "PeoplePoint": {"name": "PeoplePoint", "rect": rect(size=(64, 64)), "components": [image("mark_empty")]},
        "CaughtItem": {"name": "CaughtItem", "rect": rect(size=(240, 72)), "components": [image("pill_dark")], "children": [
            node("Mark", rect((0, 0.5), (42, 0), (56, 56)), [image("mark_seeker")]),
            node("Name", rect((0, 0), (40, 0), (-90, 0), (1, 1)), [text("", 36, "#FFFFFF")]),
        ]},
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    scene_path = os.path.join(root, "assets/Scenes/Game.json")
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    scene["objects"] = [ui_manager() if o.get("name") == ROOT else o for o in scene["objects"]]
    with open(scene_path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    folder = os.path.join(root, "assets/Tamblewick/Prefabs/UI")
    os.makedirs(folder, exist_ok=True)
    for name, t in templates().items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(t, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
