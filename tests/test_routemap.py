import heapq
import random

import pytest
from harness.programs import run

INFINITE = 100_000_000


def routemap(text, *options, **how):
    done = run("routemap", "-l", "home", *options, input=text.encode("latin-1"), **how)
    done.routes = {line.split("\t")[-2]: line for line in done.stdout.decode("latin-1").splitlines() if "\t" in line}
    return done


@pytest.mark.parametrize("text, options, lines", [
    ("home a(10)\na b(20)", "-c", ["0\thome\t%s", "10\ta\ta!%s", "30\tb\ta!b!%s"]),
    ("home a(10)\r\na b(20)\r\n", "-f", ["10\tb\ta!b!%s"]),
    ("home a(DAILY),\n\tb(HOURLY+LOW), # why\n c((3+4)*2), d(-2*3+9), e,", "-c",
     ["5000\ta\ta!%s", "505\tb\tb!%s", "14\tc\tc!%s", "3\td\td!%s", "4000\te\te!%s"]),
    ("home @a(10)\na @b(5), c(5)", "-c", ["10\ta\t%s@a", "15\tb\t%s%%b@a", f"{INFINITE}\tc\tc!%s@a"]),
    ("home g(10)\ng .com(10)\n.com = {x, .sub}", "-c", ["20\t.com\tg!%s", "20\tx\tg!x.com!%s"]),
    ("home a(10)\na net(5)\nnet = @{b}(5)", "-c", ["15\tb\ta!b!%s"]),
    ("home a(1)\na = b\nb c(1)", "-c", ["1\tb\ta!%s", "2\tc\ta!c!%s"]),
    ("d home(10)", "-c", [f"{INFINITE}\td\td!%s"]),
    ("home bb(1), c(1), d(1)\nbb x(1), y(1)\nc x(1), y(1)\nd y(1)", "-i", ["x\tc!x!%s", "y\td!y!%s"]),
    ("home <t>(1), a(9)\nt u(1), v(1)\na u(9)", "-c", ["1\tt\tt!%s", "18\tu\ta!u!%s", f"{INFINITE}\tv\tt!v!%s"]),
    ("home a(1), b(9)\na c(1)\nb c(1)\ndead {a}", "-c", ["10\tc\tb!c!%s"]),
    ("home a(1), b(9)\nb a(1)", "-cdhome!a", ["10\ta\tb!a!%s"]),
    ("home a(1), b(9)\nb a(1)\ndelete {home!a}\nadjust {b(5)}", "-c", ["15\ta\tb!a!%s"]),
    ("private {x}\nhome x(1)\nx y(1)\nprivate {}\ny x(1)", "-c", ["3\tx\tx!y!x!%s"]),
    ("home dead(1)\ndead X(10)", "-ic", ["11\tx\tdead!x!%s"]),
    ("home b(10)\nhome b(-5)", "-c", ["10\tb\tb!%s"]),
    ('home "a%d"(1)\n"a%d" b(99999999999*9)', "-c", [f"{INFINITE}\tb\ta%%d!b!%s"]),
])
def test_routes(text, options, lines):
    done = routemap(text, options)
    assert done.returncode == 0 and set(lines) <= set(done.routes.values()), done.text


@pytest.mark.parametrize("text, options, code, message", [
    ("home a(FOO)", [], 0, '"[stdin]", line 1: unknown cost (FOO), using default'),
    ("file {other.map}\nhome a(10/0)\n", [], 0, '"other.map", line 1: zero divisor'),
    ("\nhome a b\nhome c", [], 0, "line 2: parse error"),
    ("home a(50)\nadjust {home(-100)}", [], 0, "link to a deleted with negative cost"),
    (".a = .b", [], 0, "domain alias .a = .b is illegal"),
    ("a b", [], 0, "You can't get there from here:\n\t"),
    ("home a" + "(" * 20000, [], 0, "parser stack overflow"),
    ("home a(7)", ["-vta"], 0, "+\tadd            home -> a (0, 7, 0) \nhome -> a mapped"),
    ("", ["missing"], 0, "routemap: missing: No such file or directory"),
    ("", ["-s", "/no/where"], 0, "routemap: /no/where: No such file or directory"),
    ("", ["-a"], 1, "illegal option -- a\nusage: "),
    ("", ["-tx"] * 17, 1, "can trace only 16 links"),
    ("".join(f"home h{n}\n" for n in range(45000)), [], 255, "too many hosts; notify the authorities"),
], ids=range(13))
def test_messages(text, options, code, message):
    done = routemap(text, *options)
    assert done.returncode == code and message in done.stderr.decode()


def test_dumps_and_a_failed_write(tmp_path):
    routemap("home @a(100000), z(100000000)\nn = {home}\nm = {home}", "-slinks", "-gedges", cwd=tmp_path)
    assert "home\t@a(100000)\n" in (tmp_path / "links").read_text()
    assert (tmp_path / "edges").read_text() == "home>a\nhome@\tn,m\n"
    assert run("sh", "-c", "routemap >/dev/full").returncode == 255


def test_hosts_are_dumped_in_the_order_of_their_hash_slots(tmp_path):
    names = ["home"] + [f"h{n}" for n in range(700)]
    slots = {}
    for name in names:
        value = 0
        for c in name.encode():
            bits, value = value ^ c, value >> 7
            for bit in range(7):
                value ^= (bits >> bit & 1) * 0x48000000 >> bit
        slot = value % 1021
        while slot in slots:
            slot = (slot + value % 1019 + 2) % 1021
        slots[slot] = name
    routemap("".join(f"{name} home\n" for name in names), "-slinks", cwd=tmp_path)
    assert (tmp_path / "links").read_text().split()[::2] == [slots[slot] for slot in sorted(slots)]


def test_costs_are_those_of_the_shortest_paths():
    dice = random.Random(1)
    hosts = ["home"] + [f"h{n}" for n in range(2000)]
    links = {host: [(dice.choice(hosts), dice.randrange(50)) for _ in range(4)] for host in hosts}
    costs, queue = {}, [(0, "home")]
    while queue:
        cost, host = heapq.heappop(queue)
        if host not in costs:
            costs[host] = cost
            for target, step in links[host]:
                heapq.heappush(queue, (cost + step, target))

    routes = routemap("".join(f"{a} {b}({cost})\n" for a in hosts for b, cost in links[a]), "-c").routes
    assert {host: int(routes[host].split("\t")[0]) for host in hosts} == {host: costs.get(host, INFINITE) for host in hosts}


def test_tangled_maps_end():
    dice = random.Random(2)
    forms = ["{} {}(1), <{}>", "{} = {}, {}", "{} = @{{{}, {}}}", "dead {{{}, {}!{}}}", "delete {{{}!{}, {}}}",
             "private {{{}}}\n{} @{}(-1)", "{} <{}>, <{}>"]
    for _ in range(100):
        names = lambda: dice.choices(["home", "a", "b", "c", "d", ".e", ".f"], k=3)
        done = routemap("\n".join(dice.choice(forms).format(*names()) for _ in range(14)), dice.choice(["-D", "-f"]))
        assert done.returncode == 0 or "too many terminal links" in done.text, done.text
