#!/usr/bin/python3
"""Writes the rows of a data set of the firm's real size as tab-separated files
for LOAD DATA: registers, monthly price tables, the production rows of every
month with their fee lines, the companies' withholding percentages and the
invoices. Everything is drawn from one seed, so the same arguments always give
the same files.

Usage: gen_data.py OUTDIR [--seed N] [--last-month YYYY-MM] [--months N]
                          [--rows-per-month N] [--professionals N]
                          [--companies N] [--invoices N]

OUTDIR receives one file per table (zubernacolo in one file per year) and
load.sql, the statements that load them in order, with paths relative to
OUTDIR.

The production rows hold what the surgeon save stores: the billed total after
the table's retention split into the firm's fee and the professional's and the
anesthetist's parts by the rules of the work date (fee 13 % for a group
company from June 2016, the professional's own percentage otherwise; the
table's per-procedure amounts from April 2020; the payer's ISS rate from
2020), with the professional's company, the payer and the place copied into
the row. Past months also carry what the deposit list writes later: deposit
dates, invoice-request dates, links to system invoices and the bank-transfer
fee lines.
"""
import argparse
import datetime as dt
import os
import random

NULL = "\\N"
GROUP_FEE_FROM = dt.date(2016, 6, 1)
TABLE_PARTS_FROM = dt.date(2020, 4, 1)
ISS_FROM = dt.date(2020, 1, 1)
FEE_LINE_DOC2_FROM = dt.date(2019, 9, 1)
FEE_LINE_DOC2_UNTIL = dt.date(2020, 7, 31)
TRANSFER_FEE = 13.00
# Companies that the program names by id: the billing firm, the group firm QK
# and three payers.
BILLING_FIRM, QK, NAMED_PAYERS = 19, 114, (197, 264, 771)

FIRST_NAMES = (
    "ANA", "ANTONIO", "BEATRIZ", "BRUNO", "CAMILA", "CARLOS", "CLARA", "DANIEL", "DEBORA", "EDUARDO",
    "ELISA", "FABIO", "FERNANDA", "GABRIEL", "GISELE", "GUSTAVO", "HELENA", "HENRIQUE", "ISABEL", "JOAO",
    "JULIANA", "LEONARDO", "LETICIA", "LUCAS", "LUIZA", "MARCELO", "MARIANA", "MATEUS", "NATALIA", "OTAVIO",
    "PATRICIA", "PAULO", "PEDRO", "RAFAEL", "RENATA", "RICARDO", "RODRIGO", "SILVIA", "TIAGO", "VANESSA",
    "VINICIUS", "VITORIA",
)
MIDDLE_NAMES = ("", "", "PAULA ", "LUIZ ", "MARIA ", "JOSE ", "EDUARDO ", "CRISTINA ", "HENRIQUE ", "AUGUSTO ")
SURNAMES = (
    "ALMEIDA", "ALVES", "ARAUJO", "BARBOSA", "BARROS", "CARDOSO", "CARVALHO", "CASTRO", "COSTA", "CUNHA",
    "DIAS", "DUARTE", "FERNANDES", "FERREIRA", "FREITAS", "GOMES", "LIMA", "LOPES", "MACHADO", "MARTINS",
    "MELO", "MENDES", "MONTEIRO", "MOREIRA", "NASCIMENTO", "NUNES", "OLIVEIRA", "PEREIRA", "PINTO", "RAMOS",
    "RIBEIRO", "ROCHA", "RODRIGUES", "SANTOS", "SILVA", "SOUZA", "TAVARES", "TEIXEIRA", "VIEIRA",
)
CITIES = (
    "Campinas", "Valinhos", "Vinhedo", "Sumaré", "Hortolândia", "Paulínia", "Indaiatuba", "Americana",
    "Jundiaí", "Itatiba", "Limeira", "Piracicaba",
)
STREETS = ("RUA BARÃO DE JAGUARA", "AV. BRASIL", "RUA CONCEIÇÃO", "AV. JÚLIO DE MESQUITA", "RUA CAMPOS SALES",
           "AV. ANDRADE NEVES", "RUA DR. QUIRINO", "AV. NORTE-SUL", "RUA JOSÉ PAULINO", "AV. OROSIMBO MAIA")
DISTRICTS = ("CENTRO", "CAMBUÍ", "TAQUARAL", "GUANABARA", "BOTAFOGO", "JARDIM AMÉRICA", "NOVA CAMPINAS")
BANKS = (
    ("1", "Banco do Brasil"), ("33", "Santander"), ("104", "Caixa Econômica Federal"), ("237", "Bradesco"),
    ("341", "Itaú Unibanco"), ("399", "HSBC"), ("745", "Citibank"), ("756", "Sicoob"), ("748", "Sicredi"),
    ("77", "Banco Inter"), ("260", "Nu Pagamentos"), ("212", "Banco Original"), ("655", "Votorantim"),
    ("422", "Safra"), ("41", "Banrisul"), ("70", "BRB"), ("336", "C6 Bank"), ("208", "BTG Pactual"),
    ("623", "Pan"), ("389", "Mercantil do Brasil"),
)
# Banks weighted as the professionals use them: most in the big five.
BANK_WEIGHTS = (30, 8, 10, 20, 22, 1, 1, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)
PLACE_KINDS = ("Hospital", "Hospital e Maternidade", "Centro Cirúrgico", "Clínica", "Hospital Dia",
               "PVN - Pronto Atendimento", "Santa Casa")
PLACE_NAMES = ("Santa Helena", "Nossa Senhora", "São Lucas", "Vera Cruz", "Madre Theodora", "Samaritano",
               "Centro Médico", "Irmãos Penteado", "Norte", "Sul", "Leste", "Oeste", "Santa Tereza",
               "Bom Jesus", "São Camilo", "Albert Sabin")
SPECIALTIES = {
    "CIRURGIA GERAL": ("COLECISTECTOMIA VIDEOLAPAROSCOPICA", "HERNIOPLASTIA INGUINAL UNILATERAL",
                       "APENDICECTOMIA", "EXERESE DE LIPOMA", "CONSULTA EM CIRURGIA GERAL",
                       "HERNIOPLASTIA UMBILICAL", "DRENAGEM DE ABSCESSO", "LAPAROTOMIA EXPLORADORA"),
    "ORTOPEDIA": ("ARTROSCOPIA DE JOELHO", "REDUCAO INCRUENTA DE FRATURA DO RADIO", "INFILTRACAO ARTICULAR",
                  "CONSULTA EM ORTOPEDIA", "OSTEOSSINTESE DE FEMUR", "ARTROPLASTIA TOTAL DE QUADRIL",
                  "TENORRAFIA", "RETIRADA DE MATERIAL DE SINTESE"),
    "ANESTESIOLOGIA": ("CONSULTA PRE-ANESTESICA", "ANESTESIA GERAL PORTE 3", "SEDACAO PARA EXAME ENDOSCOPICO",
                       "BLOQUEIO ANESTESICO REGIONAL", "ANESTESIA GERAL PORTE 5", "RAQUIANESTESIA"),
    "GINECOLOGIA": ("HISTERECTOMIA TOTAL", "PARTO NORMAL", "CESARIANA", "CURETAGEM UTERINA",
                    "CONSULTA EM GINECOLOGIA", "LAQUEADURA TUBARIA"),
    "UROLOGIA": ("POSTECTOMIA", "RESSECCAO ENDOSCOPICA DE PROSTATA", "URETEROLITOTRIPSIA",
                 "CONSULTA EM UROLOGIA", "VASECTOMIA"),
    "OTORRINOLARINGOLOGIA": ("AMIGDALECTOMIA", "ADENOIDECTOMIA", "SEPTOPLASTIA", "CONSULTA EM OTORRINO",
                             "TIMPANOPLASTIA"),
    "OFTALMOLOGIA": ("FACECTOMIA COM LENTE", "VITRECTOMIA", "CONSULTA EM OFTALMOLOGIA", "PTERIGIO"),
    "CIRURGIA VASCULAR": ("SAFENECTOMIA", "ESCLEROTERAPIA", "FISTULA ARTERIOVENOSA", "CONSULTA EM VASCULAR"),
    "PEDIATRIA": ("CONSULTA EM PEDIATRIA", "ATENDIMENTO AO RECEM-NASCIDO", "PLANTAO PEDIATRICO"),
    "CLINICA MEDICA": ("CONSULTA EM CLINICA MEDICA", "VISITA HOSPITALAR", "PLANTAO CLINICO"),
}


def fmt(x):
    """A number as the program's general format: up to 15 significant digits."""
    return "%.15g" % x


def cpf_digits(base9):
    ds = [int(c) for c in base9]
    for n in (10, 11):
        s = sum(d * w for d, w in zip(ds, range(n, 1, -1)))
        r = (s * 10) % 11
        ds.append(0 if r == 10 else r)
    return "".join(map(str, ds))


def cnpj_digits(base12):
    ds = [int(c) for c in base12]
    for weights in ((5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2), (6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2)):
        s = sum(d * w for d, w in zip(ds, weights))
        r = s % 11
        ds.append(0 if r < 2 else 11 - r)
    return "".join(map(str, ds))


def month_start(year, month):
    return dt.date(year, month, 1)


def add_months(d, n):
    m = d.month - 1 + n
    return dt.date(d.year + m // 12, m % 12 + 1, 1)


def days_in_month(d):
    return (add_months(d, 1) - d).days


def tsv(values):
    return "\t".join(NULL if v is None else str(v) for v in values) + "\n"


class Generator:
    def __init__(self, args):
        self.a = args
        self.rnd = random.Random(args.seed)
        last = dt.date(int(args.last_month[:4]), int(args.last_month[5:7]), 1)
        self.months = [add_months(last, -i) for i in range(args.months - 1, -1, -1)]
        self.last_month = last

    # ------------------------------------------------------------ registers

    def person_name(self):
        r = self.rnd
        return f"{r.choice(FIRST_NAMES)} {r.choice(MIDDLE_NAMES)}{r.choice(SURNAMES)} {r.choice(SURNAMES)}"

    def address(self):
        r = self.rnd
        return f"{r.choice(STREETS)} {r.randint(10, 3999)} - {r.choice(DISTRICTS)}"

    def banks(self):
        self.bank_rows = []
        for i, (num, name) in enumerate(BANKS, start=1):
            fee = TRANSFER_FEE if num == "1" else round(self.rnd.uniform(6.5, 16.0), 2)
            self.bank_rows.append((i, num, name, fmt(fee)))
        return self.bank_rows

    def places(self):
        r = self.rnd
        rows, seen = [], set()
        while len(rows) < 40:
            name = f"{r.choice(PLACE_KINDS)} {r.choice(PLACE_NAMES)}"
            if name in seen:
                continue
            seen.add(name)
            rows.append((len(rows) + 1, name, r.choice(CITIES)))
        self.place_rows = rows
        return rows

    def company_ids(self):
        named = {BILLING_FIRM, QK, *NAMED_PAYERS}
        pool = [i for i in range(1, 901) if i not in named]
        others = self.rnd.sample(pool, self.a.companies - len(named))
        return sorted(named | set(others))

    def companies(self):
        """300 companies: 20 payers (19, 114, 197, 264, 771 among them), the
        firms of the group (19, 114 and a few more) and the professionals' own
        companies."""
        r = self.rnd
        ids = self.company_ids()
        named = {BILLING_FIRM, QK, *NAMED_PAYERS}
        others = [i for i in ids if i not in named]
        payers = {BILLING_FIRM, QK, *NAMED_PAYERS, *r.sample(others, 15)}
        rest = [i for i in others if i not in payers]
        group = {BILLING_FIRM, QK, *r.sample(rest, 8)}
        self.company = {}
        rows = []
        used_cnpj = set()
        for cid in ids:
            while True:
                cnpj = cnpj_digits("%08d0001" % r.randint(1000000, 99999999))
                if cnpj not in used_cnpj:
                    used_cnpj.add(cnpj)
                    break
            is_payer = cid in payers
            is_group = cid in group
            if cid == BILLING_FIRM:
                name = "ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA"
            elif cid == QK:
                name = "QK SERVIÇOS MÉDICOS LTDA"
            elif is_payer:
                name = f"{r.choice(PLACE_KINDS[:5]).upper()} {r.choice(PLACE_NAMES).upper()} LTDA"
            elif is_group:
                name = f"{r.choice(SURNAMES)} {r.choice(SURNAMES)} SERVIÇOS MÉDICOS DO GRUPO LTDA"
            else:
                spec = r.choice(list(SPECIALTIES)).split()[0]
                name = f"{r.choice(SURNAMES)} {r.choice(SURNAMES)} {spec} LTDA"
            name = name[:60]
            simples = "n" if (is_group or is_payer) else r.choice("nnns")
            tx_ate = 27.5 if is_group else (18.5 if r.random() < 0.1 else 0.0)
            bank = r.choices(BANKS, BANK_WEIGHTS)[0][0]
            c = dict(
                id=cid, r_social=name, cnpj=cnpj, group="s" if is_group else "n", simples=simples,
                payer=is_payer, tx_ate=tx_ate, n_banco=int(bank),
                imposto_total=6.0 if simples == "s" else 16.33,
                exige_lanc_ind="s" if is_payer and r.random() < 0.25 else "n",
                exige_nota_ind="s" if is_payer and r.random() < 0.3 else "n",
                ret_iss=2.0 if is_payer and r.random() < 0.5 else 0.0,
            )
            self.company[cid] = c
            city = r.choice(CITIES)
            admin = f"financeiro{cid}@example.com"
            rows.append((
                cid, name, cnpj, self.address(), city, "SP", NULL, NULL, "%05d%03d" % (r.randint(13000, 13999), r.randint(0, 999)),
                "j", r.choice(("perc", "prof")), fmt(r.choice((0, 60, 85))), fmt(r.choice((0, 2, 3, 5))),
                r.randint(0, 12), fmt(c["imposto_total"]), c["group"], simples, "s" if is_payer else "n",
                fmt(r.choice((0, 10, 12)) if is_payer else 0), fmt(tx_ate), r.choice("nns"), r.choice("nns"),
                r.choice("nnns"), c["exige_nota_ind"], c["exige_lanc_ind"], "pj", c["n_banco"],
                "%04d" % r.randint(1, 9999), "%05d-%d" % (r.randint(1, 99999), r.randint(0, 9)), admin,
                f"copia{cid}@example.com" if r.random() < 0.4 else "", r.randint(19900000000, 19999999999),
                0, "", "", "", "", "", 0, 0, "n", fmt(c["ret_iss"]),
            ))
        self.payer_ids = sorted(payers)
        self.group_ids = sorted(group)
        return rows

    def professionals(self):
        """1,000 professionals: a third work through the firms of the group (most
        through QK), the rest through their own companies."""
        r = self.rnd
        outside = [cid for cid, c in self.company.items() if c["group"] == "n" and not c["payer"]]
        groups = [cid for cid in self.group_ids]
        self.prof = []
        rows = []
        used_cpf = set()
        for n in range(1, self.a.professionals + 1):
            if r.random() < 0.35:
                cid = QK if r.random() < 0.5 else r.choice(groups)
            else:
                cid = r.choice(outside)
            c = self.company[cid]
            while True:
                cpf = cpf_digits("%09d" % r.randint(10000000, 999999999))
                if cpf not in used_cpf:
                    used_cpf.add(cpf)
                    break
            spec = r.choice(list(SPECIALTIES))
            partner = "s" if c["group"] == "s" else "n"
            bank = r.choices(BANKS, BANK_WEIGHTS)[0][0]
            name = self.person_name()[:70]
            p = dict(numero=n, nome=name, company=cid, socio=partner, desco=r.choice((10.0, 13.0, 13.0, 15.0, 20.0)),
                     spec=spec, banco=bank, cnpj=c["cnpj"])
            self.prof.append(p)
            cpf_txt = f"{cpf[:3]}.{cpf[3:6]}.{cpf[6:9]}-{cpf[9:]}"
            birth = dt.date(1950, 1, 1) + dt.timedelta(days=r.randint(0, 16000))
            rows.append((
                n, name, NULL, NULL, 0, r.randint(20000, 250000), "SP", birth + dt.timedelta(days=9500), NULL,
                cpf_txt, "%08d" % r.randint(1000000, 99999999), birth + dt.timedelta(days=6600), birth,
                self.person_name()[:100], r.choice(CITIES).upper(), "SP", f"medico{n}@example.com", spec,
                NULL, NULL, self.address()[:50], r.choice(CITIES).upper(), "SP", r.randint(13000000, 13999999),
                "19%08d" % r.randint(0, 99999999), "199%08d" % r.randint(0, 99999999), bank,
                "%04d" % r.randint(1, 9999), "%05d-%d" % (r.randint(1, 99999), r.randint(0, 9)), partner,
                fmt(p["desco"]), fmt(r.choice((0, 0, 0, 15.0))), "s" if r.random() < 0.92 else "n",
                r.choice("sn"), r.choice("sn"), "n", r.choice("sn"), "n", c["cnpj"], cid, c["r_social"],
                r.randint(0, 999), NULL, NULL,
            ))
        return rows

    # ------------------------------------------------------------ price tables

    def price_tables(self):
        """One table per competence month: every procedure of every specialty,
        prices rising a little each month. The table's per-procedure amounts are
        the billed value split by the anesthetist's percentage, less the firm's
        13 %."""
        r = self.rnd
        base = []
        for spec, names in SPECIALTIES.items():
            for name in names:
                if name.startswith(("CONSULTA", "VISITA")):
                    gross = r.choice((120, 150, 180))
                else:
                    gross = r.choice((220, 350, 400, 600, 900, 1200, 1350, 1800, 2400, 3200))
                ret = 0.0 if name.startswith("CONSULTA") else 10.0
                anest = 0.0 if name.startswith(("CONSULTA", "PLANTAO", "VISITA")) or spec == "ANESTESIOLOGIA" \
                    else float(r.choice((20, 30)))
                tipo = "o" if name.startswith("CONSULTA") else r.choice(("ch", "cha", "a"))
                base.append((spec, name, "%08d" % r.randint(10000000, 49999999), tipo, gross, ret, anest))
        self.procs_by_spec = {}
        rows = []
        num = 0
        for mi, comp in enumerate(self.months):
            factor = 1.0 + 0.004 * mi
            month_procs = []
            for spec, name, code, tipo, gross, ret, anest in base:
                num += 1
                g = round(gross * factor, 2)
                billed = round(g * (100 - ret) / 100, 2)
                v_prof_tab = round(billed * (100 - anest) / 100 * 0.87, 2)
                v_anest_tab = round(billed * anest / 100 * 0.87, 2)
                month_procs.append((spec, name, g, ret, anest, v_prof_tab, v_anest_tab))
                rows.append((
                    num, comp, name, code, tipo, spec, NULL, fmt(g), fmt(billed), fmt(round(g * 0.3, 2)), fmt(ret),
                    "0", fmt(v_prof_tab), fmt(v_anest_tab), fmt(anest), fmt(3 if anest else 0), "0", "0",
                    fmt(billed), f"{name.capitalize()}", NULL, NULL, NULL, "", NULL, NULL, NULL, NULL, NULL, NULL,
                    NULL, "admin",
                ))
            by_spec = {}
            for p in month_procs:
                by_spec.setdefault(p[0], []).append(p)
            self.procs_by_spec[comp] = by_spec
        return rows

    # ------------------------------------------------------------ production

    def production(self, out_for_year, ret_rows):
        """Every month's production rows, fee lines among them; also the
        month's withholding percentages (ret_rows) and what the invoices need
        to know of the month."""
        r = self.rnd
        a = self.a
        profs = self.prof
        # Some professionals work much more than others.
        prof_weights = [r.paretovariate(1.6) for _ in profs]
        payer_ids = self.payer_ids
        payer_weights = [8 if pid in (BILLING_FIRM, QK) else (4 if pid in NAMED_PAYERS else 1) for pid in payer_ids]
        places = self.place_rows
        # Each payer bills at a few places.
        payer_places = {pid: r.sample(places, r.randint(2, 6)) for pid in payer_ids}
        users = ("admin", "escr", "ana.f", "bruno.s", "carla.m", "diego.r")
        company = self.company
        # Texts that every row of a professional, of a company or of a payer repeats.
        prof_cols = []
        for p in profs:
            c = company[p["company"]]
            prof_cols.append((p["numero"], p["nome"], c["group"], p["cnpj"], c["r_social"], c["id"], c["simples"],
                              c["tx_ate"], p))
        self.month_summary = []
        numero = 0
        doc_users = ("admin", "escr")
        invoices_per_month = max(1, a.invoices // len(self.months))
        for mi, comp in enumerate(self.months):
            invoice_base = 1 + mi * invoices_per_month
            procs = self.procs_by_spec[comp]
            ndays = days_in_month(comp)
            next_month = add_months(comp, 1)
            settled = comp < self.last_month
            n_fee = a.rows_per_month // 50
            n_prod = a.rows_per_month - n_fee
            picks = r.choices(prof_cols, prof_weights, k=n_prod)
            payers = r.choices(payer_ids, payer_weights, k=n_prod)
            days = sorted(r.randrange(ndays) for _ in range(n_prod))
            out = out_for_year(comp.year)
            lines = []
            month_companies = {}
            month_pairs = {}
            last_discount = None
            for i in range(n_prod):
                numero += 1
                (id_nome, nome, group, cnpj, r_social, id_prest, simples, tx_ate, p) = picks[i]
                pid = payers[i]
                pc = company[pid]
                day = comp + dt.timedelta(days=days[i])
                spec_procs = procs.get(p["spec"]) or procs["CLINICA MEDICA"]
                nproc = 1 if r.random() < 0.85 else r.randint(2, 3)
                chosen = [r.choice(spec_procs) for _ in range(nproc)]
                q = 1 if r.random() < 0.9 else r.randint(2, 4)
                first = chosen[0]
                gross_unit = sum(c[2] for c in chosen)
                G = first[2] * q + sum(c[2] for c in chosen[1:])
                F = round(first[2] * q * (100 - first[3]) / 100 + sum(c[2] * (100 - c[3]) / 100 for c in chosen[1:]), 2)
                a_pct = first[4]
                t = 13.0 if (day >= GROUP_FEE_FROM and group == "s") else p["desco"]
                D = 0.0
                if p["socio"] == "n" and r.random() < 0.05:
                    D = float(r.choice((15, 25, 40, 80, 150)))
                fa = F * (a_pct / 100) * t / 100
                anest_part = F * (a_pct / 100) - fa
                fp = F * ((100 - a_pct) / 100) * (t / 100)
                prof_part = F * ((100 - a_pct) / 100) - fp - D
                if day >= TABLE_PARTS_FROM:
                    prof_part = first[5] * q + sum(c[5] for c in chosen[1:])
                    anest_part = first[6] * q + sum(c[6] for c in chosen[1:])
                fee = fa + fp
                iss = pc["ret_iss"] if day >= ISS_FROM else 0.0
                not_billed = r.random() < 0.01
                if p["socio"] == "n":
                    desc_equip = fmt(D)
                    last_discount = desc_equip
                else:
                    desc_equip = last_discount
                place = payer_places[pid][days[i] % len(payer_places[pid])]
                # One row in forty carries an anesthetist's daily rates (1 to 5
                # days), so the daily-rate lists of a payer's places have rows.
                daily_rates = 1 + numero % 5 if numero % 40 == 0 else None
                deposit = solic = invoice = None
                if settled:
                    deposit = next_month + dt.timedelta(days=9 + (id_prest % 12))
                    if group == "s":
                        # The system invoice launched for the company's rows.
                        invoice = invoice_base + id_prest % invoices_per_month
                    if pc["exige_nota_ind"] == "s" or group == "n":
                        solic = next_month + dt.timedelta(days=2 + (pid % 5))
                entered = dt.datetime.combine(day, dt.time(8 + numero % 10, numero % 60, (numero * 7) % 60)) \
                    + dt.timedelta(days=1 + numero % 9)
                lines.append(tsv((
                    numero, id_nome, nome, day, " // ".join(c[1] for c in chosen),
                    "0.00" if not_billed else fmt(gross_unit), q, "0" if not_billed else fmt(G), 0, 0,
                    "0.00" if not_billed else fmt(first[3]), fmt(F), None, fmt(t),
                    "0.00" if not_billed else fmt(fee), fmt(a_pct), fmt(prof_part), fmt(anest_part), 0, 0,
                    "0.00" if not_billed else fmt(F), fmt(iss), 0, desc_equip, daily_rates, None, None, fmt(tx_ate),
                    place[1], None, "obs", group, cnpj, r_social, id_prest, simples, pid, pc["r_social"],
                    None, None, solic, 0 if r.random() < 0.98 else 1, deposit, invoice,
                    users[numero % len(users)], entered,
                )))
                month_companies[id_prest] = (group, simples)
                month_pairs[(id_prest, pid, place[0])] = month_pairs.get((id_prest, pid, place[0]), 0.0) + prof_part
            # Bank-transfer fee lines: one per professional whose bank differs
            # from the company's, charged on the payer's main place.
            work_day = comp + dt.timedelta(days=14)
            for k in range(n_fee):
                numero += 1
                (id_nome, nome, group, cnpj, r_social, id_prest, simples, tx_ate, p) = picks[(k * 37) % n_prod]
                pid = payers[(k * 37) % n_prod]
                pc = company[pid]
                kind = "doc"
                if FEE_LINE_DOC2_FROM <= comp <= FEE_LINE_DOC2_UNTIL and pid in (BILLING_FIRM, QK, 264) and k % 3 == 0:
                    kind = "doc2"
                v_doc = TRANSFER_FEE / ((100 - tx_ate) / 100)
                solic = next_month + dt.timedelta(days=2) if settled else dt.date(1899, 12, 30)
                lines.append(tsv((
                    numero, id_nome, nome, work_day, kind, None, 0, 0, 0, 0, None, 0, None, "0", 0, None,
                    "-" + fmt(v_doc), 0, 0, None, 0, 0, 0, None, None, None, None, fmt(tx_ate),
                    payer_places[pid][0][1], None, "obs", group, cnpj, r_social, id_prest, simples, pid,
                    pc["r_social"], pc["exige_lanc_ind"], pc["exige_nota_ind"], solic, 0,
                    next_month + dt.timedelta(days=10) if settled else None, None, doc_users[k % 2],
                    dt.datetime.combine(work_day, dt.time(17, k % 60, 0)),
                )))
            out.write("".join(lines))
            # The month's withholding percentages, as the deposit list's last run left them.
            for cid, (group, simples) in sorted(month_companies.items()):
                if group == "s":
                    pct = "6.15" if comp >= GROUP_FEE_FROM else fmt(company[BILLING_FIRM]["imposto_total"])
                else:
                    pct = "0" if simples >= "s" else "6.15"
                ret_rows.append((None, cid, work_day, pct))
            self.month_summary.append((comp, month_pairs))
        self.total_rows = numero

    # ------------------------------------------------------------ invoices

    def invoices(self):
        """The invoices of the companies to the payers, spread evenly over the
        months: each from a company and a place that billed that payer in the
        month, for what the company earned there."""
        r = self.rnd
        per_month = self.a.invoices // len(self.months)
        extra = self.a.invoices - per_month * len(self.months)
        company = self.company
        places = {p[0]: p for p in self.place_rows}
        prof_by_company = {}
        for p in self.prof:
            prof_by_company.setdefault(p["company"], []).append(p)
        rows = []
        inv = 0
        next_num = {}
        statuses = ("Emitida", "Paga", "Paga", "Paga", "Pendente", "Cancelada")
        for mi, (comp, pairs) in enumerate(self.month_summary):
            n = per_month + (1 if mi < extra else 0)
            keys = sorted(pairs)
            chosen = r.sample(keys, min(n, len(keys)))
            while len(chosen) < n:
                chosen.append(r.choice(keys))
            next_month = add_months(comp, 1)
            for (cid, pid, place_id) in chosen:
                inv += 1
                c, pc, place = company[cid], company[pid], places[place_id]
                gross = round(max(pairs[(cid, pid, place_id)], 50.0), 2)
                ir, pis, cof, csl = (round(gross * x / 100, 2) for x in (1.5, 0.65, 3.0, 1.0))
                num = next_num.get(cid, 1)
                next_num[cid] = num + 1
                profs = prof_by_company.get(cid) or [None]
                prof = r.choice(profs)
                system = r.random() < 0.3
                issued = next_month + dt.timedelta(days=r.randint(0, 9))
                desc = f"Servicos medicos prestados em: {place[1]}"
                if prof:
                    desc += f" - por: {prof['nome']}"
                rows.append((
                    inv, cid, pid, c["r_social"], NULL, NULL, c["cnpj"], "perc", NULL, NULL, pc["cnpj"], "perc",
                    prof["numero"] if prof else NULL, str(num), "%08X" % r.getrandbits(32), desc[:160], NULL,
                    issued, comp, comp + dt.timedelta(days=14), next_month + dt.timedelta(days=2),
                    issued + dt.timedelta(days=r.randint(5, 30)), r.randint(1, 4), r.choice(BANKS)[1],
                    fmt(gross), fmt(ir), fmt(pis), fmt(cof), fmt(csl), fmt(round(gross - ir - pis - cof - csl, 2)),
                    "n", str(place_id), NULL, r.choice(("admin", "escr")), "s" if system else "n",
                    r.choice(statuses), 0, "n", "n", "n", NULL,
                ))
        return rows


def write_rows(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(tsv(row) for row in rows))


COLUMNS = {
    "cod_banco": "ID_BANCO,num_banco,nom_banco,valor_doc",
    "local_zub": "id_local,loc_local,cidade_local",
    "prestador": "id_prest,r_social,cnpj_prest,end_prest,mun_prest,est_prest,mun_cod,est_cod,cep_prest,tipopessoa,"
                 "tipo_iss,valor_iss_prof,valor_iss_perc,quant_de_prof,imposto_total,empresa_do_grupo,simples,"
                 "pagador,taxa_do_pagador,tx_ate_medico,abate_pis_cof,informa_liq,emite_nota_individual,"
                 "exige_nota_ind,exige_lanc_ind,tipo_deposito,n_banco,ag,cc,administrador,email_copia,cel_adm_1,"
                 "cel_adm_2,mail_remet,mail_remet_pass,mail_remet_serv,mail_remet_port,passwd_certif,"
                 "inibe_pagi_liq_med,inibe_pagi_bancos,fisco,ret_iss_como_tomador",
    "medicos": "numero,nome,login,senha,nivel,crm,crm_uf,crm_dt_exp,cns_prof,cpf,rg,rg_data,nasc_data,nome_mae,"
               "nat_med,uf_nat_med,email,especialidade,especialidade2,especialidade3,endereco,cidade,estado,cep,"
               "tel1,tel2,banco,agencia,conta,socio,desco,desc_almoco,em_atividade_med,prop_cir,prop_amb,"
               "reqexames,registrado,agenda_sms,cnpj_assoc,id_emp_med_assoc,nome_emp_assoc,com_etic,devicetk,os",
    "procedimentos": "num_proc,comp,nomeprocedimento,codigo,tipo,especialidade,especialidade2,valorbruto,"
                     "valorliquido,valor_sus,ret_tavolu,desconto,v_prof_tab,v_anest_tab,p_anest,gr_anest,v_compl,"
                     "v_cim,v_faturado,descricao,conteudo,cid,diagnostico,tipo_req,apac_tipo,apac_motsaida,"
                     "local_zub,programa,serv,class,qmax,criador",
    "zubernacolo": "numero,id_nome,nome,data,procedimento,valor,qzub,vzub,complzub,compl_menos_reten,reten,"
                   "v_menos_reten,v_unit_com_compl,tx_zelpa,v_ret_p_zelpa,tx_anest,v_prof,v_anest,v_imp_prof,"
                   "v_imp_anest,v_tot_zub,iss_retido,desc_n_socio,desc_equipamento,diarias_anest,liquido_prof,"
                   "liquido_anest,tx_total_ate_medico,loc_zub,muni_zub,obs_zub,socio_zub,cnpj_zub,r_social_zub,"
                   "id_prest_zub,opta_simples,id_prestador_pagador,nom_prestador_pagador_zub,pag_exige_lanc_ind,"
                   "pag_exige_nota_ind,dt_solic_nota,zub_dif,data_deposito,zub_id_nota,zub_user,zub_dt_lanc",
    "prestador_ret": "id_prest_ret,id_prest,compet_ret,p_prest_ret",
    "contnotas": "id_cont,prestador_id_cont,tomador_id_cont,prestador_nom_cont,prest_end_cont,prest_mun_cont,"
                 "prest_cnpj_cont,prest_tipo_iss_cont,tomad_end_cont,tomad_mun_cont,tomad_cnpj_cont,"
                 "tomad_tipo_iss_cont,prof_id_cont,num_nota,cod_nota,descricao_nota,os_nota,emissao_cont,"
                 "compet_cont,dt_trabalhos,dt_solicitacao,data_dep,forma_pag,banco_dep_cont,vlr_bruto_cont,"
                 "vlr_ir_ret_cont,vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,vlr_liq_cont,"
                 "gera_cred_pis_cof,loc_trabalhos,vinc_not,log_user,nota_do_sistema,status_nota,zub_dif_cont,"
                 "fiscalizacao,fisc_retirada,vlr_errado,img_nota",
    "zub_user": "login,nome,nivel,id_zub_contr,tempo_alteracao",
}


def load_statement(table, filename):
    return (f"LOAD DATA LOCAL INFILE '{filename}' INTO TABLE {table} CHARACTER SET utf8mb4 "
            f"FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' ({COLUMNS[table]});\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--last-month", default="2020-12")
    ap.add_argument("--months", type=int, default=60)
    ap.add_argument("--rows-per-month", type=int, default=20000)
    ap.add_argument("--professionals", type=int, default=1000)
    ap.add_argument("--companies", type=int, default=300)
    ap.add_argument("--invoices", type=int, default=30000)
    args = ap.parse_args()
    if args.companies < 40 or args.professionals < 10 or args.months < 1 or args.rows_per_month < 100:
        ap.error("too small: at least 40 companies, 10 professionals, 1 month and 100 rows a month")
    os.makedirs(args.outdir, exist_ok=True)
    g = Generator(args)
    loads = []

    def put(table, rows, filename=None):
        filename = filename or f"{table}.tsv"
        write_rows(os.path.join(args.outdir, filename), rows)
        loads.append((table, filename))

    put("cod_banco", g.banks())
    put("local_zub", g.places())
    put("prestador", g.companies())
    put("medicos", g.professionals())
    put("procedimentos", g.price_tables())
    put("zub_user", [("admin", "Administrador", 2, "1", 1000), ("escr", "Escritório", 0, "1", 1000),
                     ("ana.f", "Ana F.", 0, "1", 30), ("bruno.s", "Bruno S.", 0, "1", 30),
                     ("carla.m", "Carla M.", 1, "1", 60), ("diego.r", "Diego R.", 1, "1", 60)])

    files = {}

    def out_for_year(year):
        if year not in files:
            name = f"zubernacolo-{year}.tsv"
            files[year] = open(os.path.join(args.outdir, name), "w", encoding="utf-8")
            loads.append(("zubernacolo", name))
        return files[year]

    ret_rows = []
    g.production(out_for_year, ret_rows)
    for f in files.values():
        f.close()
    put("prestador_ret", ret_rows)
    put("contnotas", g.invoices())

    with open(os.path.join(args.outdir, "load.sql"), "w", encoding="utf-8") as f:
        for table, filename in loads:
            f.write(load_statement(table, filename))
    print(f"{g.total_rows} production rows, {len(g.prof)} professionals, {len(g.company)} companies, "
          f"{args.invoices} invoices, {len(ret_rows)} withholding rows")


if __name__ == "__main__":
    main()
