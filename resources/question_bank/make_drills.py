#!/usr/bin/env python3
"""Writes questions/110-drills.txt and questions/120-drills.txt: the drill questions of the two
books, nine under every item (eight single questions and one question of three small questions),
with numbers drawn from a fixed seed so that the files come out the same at every run.

    python3 resources/question_bank/make_drills.py
"""
import os
import random
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))

MINUS = "−"


def mn(v):
    """A number; a negative one with its sign as an operator."""
    if isinstance(v, Fraction) and v.denominator != 1:
        sign = "<mo>−</mo>" if v < 0 else ""
        return f"{sign}<mfrac><mn>{abs(v.numerator)}</mn><mn>{v.denominator}</mn></mfrac>"
    v = int(v)
    return f"<mo>−</mo><mn>{-v}</mn>" if v < 0 else f"<mn>{v}</mn>"


def signed(v):
    """A number with its sign in parentheses: (+3), (−3)."""
    sign = "<mo>+</mo>" if v > 0 else "<mo>−</mo>" if v < 0 else ""
    body = mn(abs(Fraction(v)))
    return f"<mrow><mo>(</mo>{sign}{body}<mo>)</mo></mrow>"


def term(c, var, first=True):
    """c times the variable(s), written as a term: 1 and −1 drop their digit."""
    c = Fraction(c)
    if c == 0:
        return ""
    digits = "" if abs(c) == 1 else mn(abs(c))
    if first:
        op = "<mo>−</mo>" if c < 0 else ""
    else:
        op = "<mo>+</mo>" if c > 0 else "<mo>−</mo>"
    return op + digits + var


def const(c, first=False):
    if c == 0:
        return "<mn>0</mn>" if first else ""
    if first:
        return mn(c)
    return ("<mo>+</mo>" if c > 0 else "<mo>−</mo>") + mn(abs(Fraction(c)))


def linear(a, b, var="<mi>x</mi>"):
    """a x + b."""
    if a == 0:
        return const(b, True)
    return term(a, var) + const(b)


def m(x):
    return f"${x}$"


X, Y, A, B = "<mi>x</mi>", "<mi>y</mi>", "<mi>a</mi>", "<mi>b</mi>"


def eq(left, right):
    return f"{left}<mo>=</mo>{right}"


# --- the drills of each item: (rng) -> dict(topic, dai, kai, setsu, ran, pictures) ---

def sign_words(r):
    v = r.choice([1, 2, 3, 4, 5, 6, 7, 8, 9]) * r.choice([1, -1])
    word = "大きい" if v > 0 else "小さい"
    return dict(dai=[f"0より{abs(v)}{word}数を、正の符号、負の符号を使って表しなさい。"],
                kai=m(("<mo>+</mo>" if v > 0 else "<mo>−</mo>") + mn(abs(v))),
                setsu=[f"0より{word}数には{'正の符号＋' if v > 0 else '負の符号−'}をつける。"])


def absolute(r):
    a, b = r.sample(range(-9, 10), 2)
    if r.random() < 0.5:
        return dict(dai=[f"{m(mn(a))} の絶対値を答えなさい。"], kai=m(mn(abs(a))),
                    setsu=["絶対値は、数直線上で0からの距離である。"])
    rel = "<mo>&lt;</mo>" if a < b else "<mo>&gt;</mo>"
    return dict(dai=[f"{m(mn(a))} と {m(mn(b))} の大小を、不等号を使って表しなさい。"],
                kai=m(mn(a) + rel + mn(b)), setsu=["数直線上で右にある数ほど大きい。"])


def addition(r):
    a, b = r.choice(range(-12, 13)), r.choice(range(-12, 13))
    return dict(dai=["次の計算をしなさい。", m(signed(a) + "<mo>+</mo>" + signed(b))], kai=m(mn(a + b)),
                setsu=["同符号なら絶対値の和、異符号なら絶対値の差に、絶対値の大きい方の符号をつける。"])


def subtraction(r):
    a, b = r.choice(range(-12, 13)), r.choice(range(-12, 13))
    return dict(dai=["次の計算をしなさい。", m(signed(a) + "<mo>−</mo>" + signed(b))], kai=m(mn(a - b)),
                setsu=[f"ひく数の符号を変えてたす。{m(signed(a) + '<mo>+</mo>' + signed(-b))}"])


def multiplication(r):
    a, b = r.choice(range(-9, 10)), r.choice(range(-9, 10))
    return dict(dai=["次の計算をしなさい。", m(signed(a) + "<mo>×</mo>" + signed(b))], kai=m(mn(a * b)),
                setsu=["同符号の積は正、異符号の積は負になる。"])


def division(r):
    b = r.choice([n for n in range(-9, 10) if n])
    q = r.choice(range(-9, 10))
    return dict(dai=["次の計算をしなさい。", m(signed(q * b) + "<mo>÷</mo>" + signed(b))], kai=m(mn(q)),
                setsu=["わる数の逆数をかけることと同じである。"])


def letter_form(r):
    c = r.choice([2, 3, 4, 5, 6, 7, -2, -3, -5])
    if r.random() < 0.5:
        return dict(dai=["次の式を、文字式の表し方にしたがって書きなさい。",
                         m(A + "<mo>×</mo>" + signed(c) + "<mo>×</mo>" + B)],
                    kai=m(mn(c) + A + B), setsu=["数を文字の前に書き、記号×をはぶく。"])
    c = abs(c)
    return dict(dai=["次の式を、文字式の表し方にしたがって書きなさい。", m(X + "<mo>÷</mo>" + mn(c))],
                kai=m(f"<mfrac>{X}{mn(c)}</mfrac>"), setsu=["わり算は分数の形で書く。"])


def expression_value(r):
    x = r.choice([n for n in range(-5, 6) if n])
    a, b = r.choice([2, 3, 4, -2, -3]), r.choice(range(-9, 10))
    return dict(dai=[f"{m(eq(X, mn(x)))} のとき、次の式の値を求めなさい。", m(linear(a, b))],
                kai=m(mn(a * x + b)),
                setsu=[m(mn(a) + "<mo>×</mo>" + signed(x) + const(b) + "<mo>=</mo>" + mn(a * x + b))])


def linear_sum(r):
    a, b, c, d = (r.choice([n for n in range(-7, 8) if n]) for _ in range(4))
    op = r.choice(["<mo>+</mo>", "<mo>−</mo>"])
    s = 1 if op == "<mo>+</mo>" else -1
    return dict(dai=["次の計算をしなさい。",
                     m(f"<mrow><mo>(</mo>{linear(a, b)}<mo>)</mo></mrow>{op}<mrow><mo>(</mo>{linear(c, d)}<mo>)</mo></mrow>")],
                kai=m(linear(a + s * c, b + s * d)), setsu=["かっこをはずし、文字の項どうし、数の項どうしをまとめる。"])


def solution_check(r):
    x = r.choice(range(-5, 6))
    a, b = r.choice([2, 3, 4, 5]), r.choice(range(-9, 10))
    right = a * x + b + r.choice([0, 0, 1, -2])
    ok = a * x + b == right
    return dict(dai=[f"{m(eq(X, mn(x)))} は、方程式 {m(eq(linear(a, b), mn(right)))} の解であるか答えなさい。"],
                ran="答え（　　　　　　）", kai="解である" if ok else "解でない",
                setsu=[f"左辺に代入すると {m(mn(a * x + b))} で、右辺{'と等しい' if ok else 'と等しくない'}。"])


def solve_linear(r):
    x = r.choice([n for n in range(-9, 10) if n])
    a = r.choice([2, 3, 4, 5, 6, -2, -3])
    b = r.choice(range(-12, 13))
    return dict(dai=["次の方程式を解きなさい。", m(eq(linear(a, b), mn(a * x + b)))],
                ran=m(X + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(X, mn(x))),
                setsu=[f"移項して {m(eq(term(a, X), mn(a * x)))}", f"両辺を {m(mn(a))} でわる。"])


def price_problem(r):
    price, box, count = r.choice([80, 90, 120, 150]), r.choice([100, 150, 200]), r.choice(range(3, 12))
    total = price * count + box
    return dict(dai=[f"1個{price}円のりんごを何個かと、{box}円のかごを1つ買ったら、代金の合計は{total}円であった。"
                     "りんごを何個買ったか求めなさい。"],
                ran="答え（　　　　　）個", kai=f"{count}個",
                setsu=[f"りんごの個数を {m(X)} 個とすると {m(eq(mn(price) + X + const(box), mn(total)))}"])


def proportion(r):
    k = r.choice([2, 3, 4, 5, -2, -3, -4])
    x = r.choice([2, 3, -2, 4])
    return dict(dai=[f"{m(Y)} は {m(X)} に比例し、{m(eq(X, mn(x)))} のとき {m(eq(Y, mn(k * x)))} である。"
                     f"{m(Y)} を {m(X)} の式で表しなさい。"],
                ran=m(Y + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(Y, term(k, X))),
                setsu=[f"{m(eq(Y, A + X))} に代入して {m(eq(A, mn(k)))}"])


def proportion_graph(r):
    k = r.choice([Fraction(1), Fraction(2), Fraction(-1), Fraction(1, 2), Fraction(-3, 2), Fraction(3)])
    fmt = r.choice(["png", "png", "jpg"])
    arg = f"{k.numerator}/{k.denominator}" if k.denominator != 1 else str(k.numerator)
    return dict(dai=[f"右の図の直線は比例のグラフである。{m(Y)} を {m(X)} の式で表しなさい。", f"{{{fmt} line {arg}}}"],
                ran=m(Y + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(Y, term(k, X))),
                setsu=[f"グラフが通る点の座標から、比例定数は {m(mn(k))} である。"])


def inverse(r):
    k = r.choice([6, 8, 12, -6, -12, 4])
    x = r.choice([d for d in (1, 2, 3, 4, 6, -2, -3) if k % d == 0])
    pic = [f"{{png hyperbola {k}}}"] if r.random() < 0.3 else []
    return dict(dai=[f"{m(Y)} は {m(X)} に反比例し、{m(eq(X, mn(x)))} のとき {m(eq(Y, mn(k // x)))} である。"
                     f"{m(Y)} を {m(X)} の式で表しなさい。"] + pic,
                ran=m(Y + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(Y, f"<mfrac>{mn(k)}{X}</mfrac>")),
                setsu=[f"比例定数は {m(mn(x) + '<mo>×</mo>' + signed(k // x) + '<mo>=</mo>' + mn(k))}"])


def translation(r):
    px, py = r.choice(range(-3, 4)), r.choice(range(-3, 4))
    dx, dy = r.choice([1, 2, -1, -2]), r.choice([1, 2, -2, 3])
    pic = [f"{{png points {px} {py}}}"] if r.random() < 0.4 else []
    return dict(dai=[f"点 A{m('<mo>(</mo>' + mn(px) + '<mo>,</mo>' + mn(py) + '<mo>)</mo>')} を、{m(X)} 軸の方向に"
                     f"{m(mn(dx))}、{m(Y)} 軸の方向に {m(mn(dy))} だけ平行移動した点の座標を求めなさい。"] + pic,
                ran="答え（　　　　　　）",
                kai=m("<mo>(</mo>" + mn(px + dx) + "<mo>,</mo>" + mn(py + dy) + "<mo>)</mo>"),
                setsu=["それぞれの座標に移動した分をたす。"])


def sector(r):
    radius, angle = r.choice([3, 4, 6, 9, 12]), r.choice([30, 45, 60, 90, 120])
    arc = Fraction(2 * radius * angle, 360)
    pic = [f"{{jpg sector {radius} {angle}}}"] if r.random() < 0.3 else []
    pi = "<mi>π</mi>"
    body = (mn(arc) if arc.denominator != 1 else ("" if arc == 1 else mn(arc))) + pi
    return dict(dai=[f"半径{radius}cm、中心角{angle}°のおうぎ形の弧の長さを求めなさい。"] + pic,
                ran="答え（　　　　　）cm", kai=m(body) + " cm",
                setsu=[m(f"<mn>2</mn>{pi}<mo>×</mo><mn>{radius}</mn><mo>×</mo><mfrac><mn>{angle}</mn><mn>360</mn></mfrac>")])


def mixed(r):
    a, b, c = r.choice(range(2, 13)), r.choice(range(2, 6)), r.choice(range(-5, 6))
    return dict(dai=["次の計算をしなさい。", m(mn(a) + "<mo>−</mo>" + mn(b) + "<mo>×</mo>" + signed(c))],
                kai=m(mn(a - b * c)), setsu=["乗法を先に計算する。"])


def monomial(r):
    c, p, q = r.choice([2, 3, 5, -4, -7]), r.choice([1, 2, 3]), r.choice([1, 2])
    mono = mn(c) + (f"<msup>{A}<mn>{p}</mn></msup>" if p > 1 else A) + (f"<msup>{B}<mn>{q}</mn></msup>" if q > 1 else B)
    return dict(dai=[f"単項式 {m(mono)} の次数を答えなさい。"], kai=str(p + q),
                setsu=[f"かけあわされている文字の個数は{p + q}個である。"])


def polynomial_sum(r):
    a, b, c, d = (r.choice([n for n in range(-6, 7) if n]) for _ in range(4))
    left = term(a, X) + term(b, Y, False)
    right = term(c, X) + term(d, Y, False)
    s = r.choice([1, -1])
    op = "<mo>+</mo>" if s == 1 else "<mo>−</mo>"
    e, f = a + s * c, b + s * d
    result = (term(e, X) + term(f, Y, False)) if e else (term(f, Y) if f else "<mn>0</mn>")
    return dict(dai=["次の計算をしなさい。", m(f"<mrow><mo>(</mo>{left}<mo>)</mo></mrow>{op}<mrow><mo>(</mo>{right}<mo>)</mo></mrow>")],
                kai=m(result), setsu=["同類項をまとめる。"])


def monomial_product(r):
    a, b = r.choice([2, 3, 4, -2, -3]), r.choice([2, 3, 5, -4])
    if r.random() < 0.5:
        return dict(dai=["次の計算をしなさい。", m(mn(a) + X + "<mo>×</mo>" + signed(b) + Y)],
                    kai=m(mn(a * b) + X + Y), setsu=["係数どうし、文字どうしをかける。"])
    return dict(dai=["次の計算をしなさい。", m(mn(a * b) + f"<msup>{X}<mn>2</mn></msup>" + Y + "<mo>÷</mo>" + mn(a) + X)],
                kai=m(term(b, X + Y)), setsu=["わる式を分母とする分数の形にして約分する。"])


def system(r, substitution=False):
    x, y = r.choice(range(-4, 6)), r.choice(range(-4, 6))
    if substitution:
        a, b = r.choice([2, 3, -1]), r.choice(range(-3, 4))
        y = a * x + b
        c, d = r.choice([1, 2, 3]), r.choice([1, 2, -1])
        first, second = eq(Y, linear(a, b)), eq(term(c, X) + term(d, Y, False), mn(c * x + d * y))
        hint = "①を②に代入して、" + m(Y) + " を消去する。"
    else:
        a, b, c, d = r.choice([1, 2, 3]), r.choice([1, 2, -1, 3]), r.choice([1, 2, -1]), r.choice([-1, 1, 2, -2])
        if a * d - b * c == 0:
            d += 2
        first = eq(term(a, X) + term(b, Y, False), mn(a * x + b * y))
        second = eq(term(c, X) + term(d, Y, False), mn(c * x + d * y))
        hint = "一方の文字の係数の絶対値をそろえて、たすかひくかする。"
    return dict(dai=["次の連立方程式を解きなさい。", m(first) + "　……①", m(second) + "　……②"],
                ran=m(X + "<mo>=</mo>") + "（　　　），" + m(Y + "<mo>=</mo>") + "（　　　）",
                kai=m(eq(X, mn(x)) + "<mo>,</mo>" + eq(Y, mn(y))), setsu=[hint])


def system_story(r):
    pa, pb = r.choice([50, 80, 100]), r.choice([120, 150, 200])
    na, nb = r.choice(range(1, 8)), r.choice(range(1, 8))
    return dict(dai=[f"1個{pa}円のガムと1個{pb}円のパンをあわせて{na + nb}個買ったら、代金は{pa * na + pb * nb}円であった。"
                     "ガムとパンをそれぞれ何個買ったか求めなさい。"],
                ran="ガム（　　）個、パン（　　）個", kai=f"ガム{na}個、パン{nb}個",
                setsu=[m(eq(X + "<mo>+</mo>" + Y, mn(na + nb)) + "<mo>,</mo>" +
                         eq(mn(pa) + X + "<mo>+</mo>" + mn(pb) + Y, mn(pa * na + pb * nb)))])


def linear_function(r):
    a, b = r.choice([2, 3, -1, -2, Fraction(1, 2)]), r.choice(range(-5, 6))
    return dict(dai=[f"傾きが {m(mn(a))}、切片が {m(mn(b))} の直線の式を求めなさい。"],
                ran=m(Y + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(Y, linear(a, b))),
                setsu=[f"{m(eq(Y, A + X + '<mo>+</mo>' + B))} の {m(A)} が傾き、{m(B)} が切片である。"])


def rate_of_change(r):
    a, b = r.choice([2, 3, -2, -4]), r.choice(range(-5, 6))
    p = r.choice(range(-3, 3))
    q = p + r.choice([2, 3, 4])
    return dict(dai=[f"1次関数 {m(eq(Y, linear(a, b)))} で、{m(X)} の値が {m(mn(p))} から {m(mn(q))} まで増加するときの"
                     f"{m(Y)} の増加量を求めなさい。"],
                kai=m(mn(a * (q - p))), setsu=[f"変化の割合 {m(mn(a))} に {m(X)} の増加量 {q - p} をかける。"])


def graph_equation(r):
    a, b = r.choice([Fraction(1), Fraction(2), Fraction(-1), Fraction(1, 2), Fraction(-2)]), r.choice(range(-3, 4))
    fmt = r.choice(["png", "jpg", "png"])
    arg = f"{a.numerator}/{a.denominator}" if a.denominator != 1 else str(a.numerator)
    return dict(dai=["右の図の直線の式を求めなさい。", f"{{{fmt} line {arg} {b}}}"],
                ran=m(Y + "<mo>=</mo>") + "（　　　　　）", kai=m(eq(Y, linear(a, b))),
                setsu=[f"切片は {m(mn(b))}、傾きは {m(mn(a))} である。"])


def parallel(r):
    t = r.choice([40, 55, 65, 70, 110, 125])
    pic = [f"{{png parallel {t}}}"] if r.random() < 0.5 else []
    return dict(dai=[f"平行な2直線 ℓ、m に1つの直線が交わっている。ℓ との交わりにできる角の1つが{t}°のとき、"
                     "m との交わりにできる同位角の大きさを求めなさい。"] + pic,
                ran="答え（　　　　　）度", kai=f"{t}度", setsu=["平行線の同位角は等しい。"])


def polygon(r):
    n = r.choice(range(5, 13))
    pic = [f"{{jpg polygon {n}}}"] if r.random() < 0.3 else []
    return dict(dai=[f"{n}角形の内角の和を求めなさい。"] + pic, ran="答え（　　　　　）度", kai=f"{180 * (n - 2)}度",
                setsu=[m(f"<mn>180</mn><mo>×</mo><mrow><mo>(</mo><mn>{n}</mn><mo>−</mo><mn>2</mn><mo>)</mo></mrow>")])


def parabola(r):
    a = r.choice([Fraction(1), Fraction(2), Fraction(-1), Fraction(1, 2), Fraction(3)])
    x = r.choice([1, 2, -2, 3])
    arg = f"{a.numerator}/{a.denominator}" if a.denominator != 1 else str(a.numerator)
    pic = [f"{{png parabola {arg}}}"] if r.random() < 0.4 else []
    y = a * x * x
    return dict(dai=[f"{m(Y)} は {m(f'<msup>{X}<mn>2</mn></msup>')} に比例し、{m(eq(X, mn(x)))} のとき "
                     f"{m(eq(Y, mn(y)))} である。比例定数を求めなさい。"] + pic,
                kai=m(mn(a)), setsu=[f"{m(eq(Y, A + f'<msup>{X}<mn>2</mn></msup>'))} に代入する。"])


ITEMS = {
    (110, 1, 1, 1): ("符号", sign_words), (110, 1, 1, 2): ("絶対値", absolute),
    (110, 1, 2, 1): ("加法", addition), (110, 1, 2, 2): ("減法", subtraction),
    (110, 1, 3, 1): ("乗法", multiplication), (110, 1, 3, 2): ("除法", division),
    (110, 2, 1, 1): ("文字式", letter_form), (110, 2, 1, 2): ("式の値", expression_value),
    (110, 2, 2, 1): ("1次式", linear_sum), (110, 3, 1, 1): ("方程式の解", solution_check),
    (110, 3, 1, 2): ("方程式", solve_linear), (110, 3, 2, 1): ("文章題", price_problem),
    (110, 4, 1, 1): ("比例", proportion), (110, 4, 1, 2): ("比例のグラフ", proportion_graph),
    (110, 4, 2, 1): ("反比例", inverse), (110, 5, 1, 1): ("平行移動", translation),
    (110, 5, 2, 1): ("おうぎ形", sector), (110, 10, 1, 1): ("総合", mixed),
    (120, 1, 1, 1): ("次数", monomial), (120, 1, 1, 2): ("多項式", polynomial_sum),
    (120, 1, 2, 1): ("単項式", monomial_product), (120, 2, 1, 1): ("加減法", system),
    (120, 2, 1, 2): ("代入法", lambda r: system(r, True)), (120, 2, 2, 1): ("文章題", system_story),
    (120, 3, 1, 1): ("直線の式", linear_function), (120, 3, 1, 2): ("変化の割合", rate_of_change),
    (120, 3, 2, 1): ("グラフ", graph_equation), (120, 4, 1, 1): ("同位角", parallel),
    (120, 4, 1, 2): ("内角の和", polygon), (120, 12, 1, 1): ("放物線", parabola),
}
PATHS = {110: 1, 120: 2}
CD_CHAPTERS = {(120, 12): 12}
SOURCES = {1: 12, 2: 12, 3: 12, 4: 12, 5: 23, 6: 23, 7: 35, 8: 35, 9: 13}


def record_lines(q, first_line_extra=""):
    lines = []
    for i, d in enumerate(q["dai"]):
        lines.append("dai " + d + (first_line_extra if i == 0 else ""))
    lines.append("ran " + q.get("ran", "答え（　　　　　）"))
    lines.append("kai " + q["kai"])
    lines += ["setsu " + s for s in q["setsu"]]
    return lines


def write_book(book):
    out = [f"# Drill questions of book {book}, written by make_drills.py: do not edit by hand.", ""]
    for key, (topic, gen) in ITEMS.items():
        if key[0] != book:
            continue
        _, ch, sec, item = key
        r = random.Random(f"{book}-{ch}-{sec}-{item}")
        path = CD_CHAPTERS.get((book, ch), PATHS[book])
        out.append(f"under {book} {ch} {sec} {item}")
        seen = set()

        def fresh():
            # The same drill twice in one item would be dull: draw again, a few times at most.
            for _ in range(30):
                q = gen(r)
                if tuple(q["dai"]) not in seen:
                    break
            seen.add(tuple(q["dai"]))
            return q

        for k in range(1, 10):
            n = book * 100000 + ch * 1000 + sec * 100 + item * 10 + k
            source, target = SOURCES[k], 100 + 10 * k
            if k < 9:
                q = fresh()
                # Every third drill carries its score; one in four of the others an answer in the text.
                score = "{score 1 0 0 %d}" % (3 + k % 4) if k % 3 == 0 else ""
                out.append(f"question {n} source={source} path={path} flag=1 target={target}")
                out.append(f"list 練習{k} {topic}")
                out += record_lines(q, score)
                if k % 4 == 1:
                    out[-len(q["setsu"]) - 1] = "kai 答えは{ans " + q["kai"] + "}である。"
            else:
                smalls = [fresh() for _ in range(3)]
                out.append(f"question {n} source={source} path={path} flag=0 target={target}")
                out.append(f"list まとめ {topic}")
                out.append("dai 次の問いに答えなさい。{score 2 3 3 9}")
                out.append("ran 下の各問に答えなさい。")
                out.append("kai 各問の答えを見なさい。")
                out.append("setsu 1つの問いが3点である。")
                for s, q in enumerate(smalls, 1):
                    out.append(f"small {s}")
                    out.append(f"list ({s}) {topic}")
                    out += record_lines(q)
            out.append("")
    with open(os.path.join(HERE, "questions", f"{book}-drills.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    for b in (110, 120):
        write_book(b)
